// The entity verbs of qorv-host refuse what a scenario cannot mean, with file and line,
// and a failed expectation says what was expected and what came.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/scenario_stops.h"

namespace {

using qorv_test::ExpectTextStops;

// Each case pairs scenario text with its expected message, whose leading number is the scenario
// line that stops. The cases cover out-of-range numbers (1024 and -1 against 0 to 1023),
// short-range fields (70000 against -32768 to 32767), unknown models, and malformed expectations.
TEST(EntityVerbs, BadInputExitsTwoWithFileAndLine)
{
	const std::pair<const char *, const char *> cases[] = {
		{"entity 3 origin\n", "1: usage: entity INDEX|viewmodel"},
		{"entity 3\n", "1: usage: entity INDEX|viewmodel"},
		{"entity 1024 player 1\n", "1: entity numbers run from 0 to 1023"},
		{"entity -1 player 1\n", "1: entity numbers run from 0 to 1023"},
		{"entity 3 nosuch 1\n", "1: no entity field nosuch"},
		{"entity 3 origin [1 2]\n", "1: origin holds 3 numbers"},
		{"entity 3 curstate.solid 70000\n", "1: curstate.solid takes whole numbers from -32768 to 32767"},
		{"entity 3 model models/none.mdl\n", "1: no model \"models/none.mdl\" in the model table"},
		{"entity viewmodel model models/none.mdl\n", "1: no model \"models/none.mdl\" in the model table"},
		{"localplayer 1\n", "1: usage: localplayer"},
		{"localplayer 0 3\n", "1: the local player is entity 1 to 1023"},
		{"entity 3 player 1\nexpect entity 3 origin [1 2]\n", "2: origin is a vector, written [x y z]"},
		{"entity 3 player 1\nexpect entity 3 origin [1 2 3] -1\n", "2: a tolerance is not negative"},
	};
	// Exit status 2 marks a scenario that cannot mean anything, unlike the status 1 of a failed
	// expectation below.
	for (const auto &[text, message] : cases)
		ExpectTextStops(text, 2, message);
}

TEST(EntityVerbs, FailedExpectationsSayWhatCame)
{
	const std::pair<const char *, const char *> cases[] = {
		{"expect entity 4 player 1\n", "1: there is no entity 4"},
		{"entity 4 origin [1 2 3]\nexpect entity 4 origin [1 2 4]\n",
			"2: expected entity 4 origin [1 2 4], it is [1 2 3]"},
		{"model models/a.mdl\nentity 4 model models/a.mdl\nexpect entity 4 model none\n",
			"3: expected entity 4 model none, it is models/a.mdl"},
		{"expect entity viewmodel curstate.frame 1\n", "1: expected entity viewmodel curstate.frame 1, it is 0"},
	};
	// Exit status 1 separates a well-formed expectation that failed from the refusals above, which
	// exit 2.
	for (const auto &[text, message] : cases)
		ExpectTextStops(text, 1, message);
}

}  // namespace
