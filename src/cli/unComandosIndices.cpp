// torvcli indices importar: the index package import of the main window, without it.
#include "unComandos.h"

#include "unImportacaoIndices.h"
#include "unUtilitarios.h"

#include <QFileInfo>

namespace Comandos
{
namespace
{

int Importar(const QStringList &args)
{
    if (args.size() != 1) {
        Erro() << "Uso: torvcli indices importar ARQUIVO.ZIP\n";
        return 2;
    }
    const QString pacote = QFileInfo(args[0]).absoluteFilePath();
    // The same names the window's file dialog accepts.
    if (!TImportacaoIndices::NomePacoteAceito(pacote)) {
        Erro() << "O pacote de índices deve se chamar IndicesTORV.zip ou IND_TORV.ZIP.\n";
        return 1;
    }
    if (!QFileInfo(pacote).isFile()) {
        Erro() << "Arquivo não encontrado: " << pacote << '\n';
        return 1;
    }
    TImportacaoIndices importacao;
    const bool ok = importacao.Importar(pacote);
    TTipoDialogo tipo;
    const QString texto = TUtilitarios::TextoMensagem(importacao.Mensagem, tipo);
    if (!ok) {
        Erro() << importacao.Mensagem << '\t' << texto << '\n';
        if (!importacao.Detalhe.isEmpty())
            Erro() << importacao.Detalhe << '\n';
        return 1;
    }
    Saida() << importacao.Mensagem << '\t' << texto << '\n';
    if (!importacao.AvisoComplementos().isEmpty())
        Erro() << importacao.AvisoComplementos() << '\n';
    return 0;
}

const TRegistro importar({QStringLiteral("indices importar"),
                          QStringLiteral("IND_TORV.ZIP  substitui os índices do FGTS pelos do pacote (tudo ou nada); "
                                         "o recolhimento aberto é desfeito e os complementos de saldo recalculados"),
                          Importar});

} // namespace
} // namespace Comandos
