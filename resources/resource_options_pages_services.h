// Resource ids of the options pages services.
#pragma once
