// Resource ids of the options pages general.
#pragma once
