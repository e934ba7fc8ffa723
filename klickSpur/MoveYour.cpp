// PLACEHOLDER: replaced by the click-tally work.
#include "klickSpur/MoveYour.h"
void doLauf(wirktafel::Wirktafel&) {}
