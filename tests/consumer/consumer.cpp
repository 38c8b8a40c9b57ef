// The same game compiled as C++: the public headers must serve both.
#include "consumer.c"
