// The string table: the prompts of the data exchange.

#include "afxdd.h"
#include "afxres.h"

#include <array>

namespace {

const auto kStrings = std::to_array<StringResource>({
    {AFX_IDP_PARSE_INT_RANGE, "请输入一个 %1 至 %2 之间的整数。"},
    {AFX_IDP_PARSE_UINT, "请输入一个正整数。"},
});

const bool kRegistered = (AfxRegisterStrings(kStrings), true);

} // namespace
