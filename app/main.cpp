// The desktop program: open an image, set a region, read the Data Matrix
// symbol in it, run batch tests.
#include "CDorvaneApp.h"

int main(int argc, char** argv)
{
    CDorvaneApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
