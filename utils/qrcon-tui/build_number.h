// Build number of qrcon-tui: days from the date of the commit it was built from.
#pragma once

// Filled in by the build from the version-control system.
extern const char g_buildcommit_date[]; // "2026-11-06 05:21:16 +0500"
extern const char g_buildcommit[];
extern const char g_buildbranch[];

// Build number for a "year-month-day ..." text, -1 when it cannot be read.
int Q_buildnum_iso(const char *date);
int Q_buildnum(void);
