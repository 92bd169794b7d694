#include "settings/verification_readings.h"
