// Resource ids of the main window.
#pragma once
