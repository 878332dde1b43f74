// Entry point of the settings tool.
int main() {
    return 0;
}
