// The object the test programs' precompiled header is built beside; it holds nothing.
