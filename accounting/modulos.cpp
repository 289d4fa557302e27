#include "accounting/modulos.h"
