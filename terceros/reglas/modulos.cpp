#include "terceros/reglas/modulos.h"
