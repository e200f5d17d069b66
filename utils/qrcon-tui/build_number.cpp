#include "utils/qrcon-tui/build_number.h"

#include <cstdio>

// Days from 1901-01-01 in the engine's traditional count, then shifted so that
// 2015-04-01 is build 0.
int Q_buildnum_iso(const char *date)
{
	static const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	int year = 0, month = 0, day = 0;

	if (!date || sscanf(date, "%d-%d-%d", &year, &month, &day) != 3)
		return -1;
	if (year <= 1900 || month <= 0 || day <= 0)
		return -1;
	// Far beyond any real commit date the day count no longer fits an int.
	if (year > 1000000 || day > 1000000)
		return -1;

	int days = (int)((year - 1901) * 365.25);
	for (int i = 0; i < month - 1 && i < 12; i++)
		days += month_days[i];
	days += day - 1;
	if (year % 4 == 0 && month > 2)
		days++;
	return days - 41728;
}

int Q_buildnum(void)
{
	static int b = 0;

	if (b == 0)
		b = Q_buildnum_iso(g_buildcommit_date);
	return b;
}
