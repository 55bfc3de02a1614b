// torv: the desktop program.
#include "uAplicacao.h"
#include "uSinais.h"

int main(int argc, char *argv[])
{
    // Before any thread exists, so that every thread inherits the blocked signals.
    TEncerramentoPorSinal::BloquearSinais();
    TAplicacao app(argc, argv);
    return app.Executar();
}
