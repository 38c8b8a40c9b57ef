/* KRInput.h - placeholder; filled in by the module that owns it. */
#ifndef KRINPUT_H
#define KRINPUT_H

#include "KRDefs.h"

#endif /* KRINPUT_H */
