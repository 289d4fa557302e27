#include "contabilidad/reglas/modulos.h"
