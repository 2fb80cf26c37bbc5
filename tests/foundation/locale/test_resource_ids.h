// Resource ids of the language-pack tests' own small resource script.
#pragma once

#define IDS_TEST_BUILT_IN 3001
#define IDM_TEST_ITEM 3002
#define IDS_TEST_MISSING 3999

#define IDD_TEST_LOCALIZE 300
#define IDC_TEST_LABEL 301
#define IDC_TEST_BUTTON 302
#define IDC_TEST_ABSENT 399
