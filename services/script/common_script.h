// The text of "Common.js", read once when the services are loaded and put in
// front of every service script.
#pragma once

#include <string>

std::wstring& GetCommonScriptText();
