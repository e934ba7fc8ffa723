#pragma once
// PLACEHOLDER: replaced by the click-tally work.
#include "wirktafel/Wirktafel.h"
void doLauf(wirktafel::Wirktafel& wt);
