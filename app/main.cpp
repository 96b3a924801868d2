#include "Unit1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    if (application.ActivateRunningInstance())
        return 0;
    try {
        application.CreateForm(Form1);
        application.Run();
    } catch (const Exception& error) {
        application.ShowException(error);
    } catch (...) {
        application.ShowException(Exception(""));
    }
    return 0;
}
