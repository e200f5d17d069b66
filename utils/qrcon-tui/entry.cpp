/*
 * Program entry point: returns whatever QrconMain returns.
 */
#include "utils/qrcon-tui/main.h"

int main(int argc, char **argv)
{
	return QrconMain(argc, argv);
}
