// PLACEHOLDER: replaced by the console reader work.
#include <gtest/gtest.h>
