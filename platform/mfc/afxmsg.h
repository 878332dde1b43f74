// Message maps: each class that handles messages lists them in a table, and a message that
// its table does not take goes on to the base class's table. The entry macros give the
// handler forms that the dialog code uses.
#pragma once

#include "afxtypes.h"

class CCmdTarget;
class CWnd;

// Marks a member function as a message handler.
#define afx_msg

using AFX_PMSGINVOKE = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// One entry: the message, for WM_COMMAND the notification code and control id, and the
// function that calls the handler with the message's parameters unpacked.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    AFX_PMSGINVOKE pfnInvoke; // nullptr ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // nullptr for the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// An object that handles commands by its message map.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler of command `nID` with notification `nCode`; FALSE when no map of the
    // chain has one.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for the message along the chain of maps; nullptr when there is none.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
};

namespace afx {

template <class> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> { using Class = C; };
template <auto F> using ClassOf = typename MemberOf<decltype(F)>::Class;

// The window of a handle as the handlers see it.
CWnd* WndFromHandle(HWND hWnd);

template <auto F> LRESULT InvokeCommand(CCmdTarget* target, WPARAM, LPARAM) {
    (static_cast<ClassOf<F>*>(target)->*F)();
    return 0;
}

template <auto F> LRESULT InvokeTimer(CCmdTarget* target, WPARAM wParam, LPARAM) {
    (static_cast<ClassOf<F>*>(target)->*F)(static_cast<UINT_PTR>(wParam));
    return 0;
}

template <auto F> LRESULT InvokeScroll(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
    (static_cast<ClassOf<F>*>(target)->*F)(LOWORD(wParam), HIWORD(wParam),
                                           WndFromHandle(reinterpret_cast<HWND>(lParam)));
    return 0;
}

template <auto F> LRESULT InvokeQueryDragIcon(CCmdTarget* target, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>((static_cast<ClassOf<F>*>(target)->*F)());
}

template <auto F> LRESULT InvokeMessage(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
    return (static_cast<ClassOf<F>*>(target)->*F)(wParam, lParam);
}

} // namespace afx

// In the class: the class has a message map of its own.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// In the class's source: its map, whose base is the map of `baseClass`.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries};              \
    return &messageMap;                                                                            \
    }

// Entries. Command handlers take nothing and return nothing.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), &afx::InvokeCommand<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn)                                                               \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), &afx::InvokeCommand<memberFxn>},
#define ON_CBN_SELCHANGE(id, memberFxn)                                                            \
    {WM_COMMAND, CBN_SELCHANGE, static_cast<UINT>(id), &afx::InvokeCommand<memberFxn>},
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() {WM_TIMER, 0, 0, &afx::InvokeTimer<&ThisClass::OnTimer>},
// void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, &afx::InvokeScroll<&ThisClass::OnHScroll>},
// void OnPaint()
#define ON_WM_PAINT() {WM_PAINT, 0, 0, &afx::InvokeCommand<&ThisClass::OnPaint>},
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, &afx::InvokeQueryDragIcon<&ThisClass::OnQueryDragIcon>},
// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message), 0, 0, &afx::InvokeMessage<memberFxn>},
