// The stand-ins of the other window tests (the request window, the test
// services), compiled into this program as well.
#include "tests/app/windows/popup_test_services.cpp"
#include "tests/app/windows/test_request_window.cpp"
