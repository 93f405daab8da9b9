#include "app/kurvex.h"

int main(int argc, char** argv) { return KurvexMain(argc, argv); }
