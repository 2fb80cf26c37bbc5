// Resource ids of the dictionary window.
#pragma once
