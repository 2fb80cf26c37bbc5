// Resource ids of the options tests' own pages.
#pragma once

#define IDD_TEST_PAGE 900
// No template: its page cannot be created.
#define IDD_TEST_MISSING_PAGE 901

#define IDC_TEST_EDIT 100
#define IDC_TEST_CHECK 101
#define IDC_TEST_PUSH 102
#define IDC_TEST_CHECK_NOW 1190
#define IDC_TEST_COMBO 103
#define IDC_TEST_LIST 104
