// torv: the desktop program.
#include "uAplicacao.h"

int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    return app.Executar();
}
