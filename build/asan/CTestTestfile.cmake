# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build/asan
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform/win32")
subdirs("app")
subdirs("tests")
