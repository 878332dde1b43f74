# CMake generated Testfile for 
# Source directory: /work/main/tests/support_selftest
# Build directory: /work/main/build/plain/tests/support_selftest
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/build/plain/tests/support_selftest/support_tests[1]_include.cmake")
