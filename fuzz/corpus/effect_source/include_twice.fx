#include "a"
#include "a"
float4 x;
