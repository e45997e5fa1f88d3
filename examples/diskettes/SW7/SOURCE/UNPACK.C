/* Stand-in for the source of UNPACK. */
int main(void) { return 0; }
