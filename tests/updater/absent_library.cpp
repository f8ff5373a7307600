// The library of needs_absent_library, which the loader is not told where to find.
int rfvAbsentLibraryValue();
int rfvAbsentLibraryValue() {
    return 7;
}
