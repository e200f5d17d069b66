// What the qrcon_jsonrpc target leaves for its own tests to read.
#pragma once

#include <string>

// Everything the server wrote on its standard output for the last input: its answers
// and notifications, one line each.
std::string FuzzAnswers_qrcon_jsonrpc();
