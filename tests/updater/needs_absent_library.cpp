// A program whose library the loader cannot find.
int rfvAbsentLibraryValue();

int main() {
    return rfvAbsentLibraryValue();
}
