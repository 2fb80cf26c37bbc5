// Resource ids of the history window.
#pragma once
