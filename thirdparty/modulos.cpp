#include "thirdparty/modulos.h"
