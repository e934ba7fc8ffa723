// PLACEHOLDER: replaced by the click-tally work.
#include <gtest/gtest.h>
