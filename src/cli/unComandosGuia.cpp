// torvcli guia validar: checks a guide file (a sealed envelope or the file itself) and lists each
// finding with its line and code. The findings are not kept: the validation runs in a transaction
// that is rolled back, so the inconsistencies of the program's own operations stay as they were.
#include "unComandos.h"

#include "unArqGuia.h"
#include "unEnvelope.h"
#include "unInconsistencia.h"
#include "unSelagem.h"
#include "unTransacao.h"
#include "unUtilitarios.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace Comandos
{
namespace
{

const char *const kUso = "Uso: torvcli guia validar ARQUIVO [--tipo 3|4|5]\n";
const QString kComponente = QStringLiteral("GuiaTORV.KD");

// The guide type of --tipo: 3 unless given; false when misused.
bool LerTipo(QStringList &argumentos, int &tipo)
{
    tipo = 3;
    const qsizetype opcao = argumentos.indexOf(QStringLiteral("--tipo"));
    if (opcao < 0)
        return true;
    if (opcao + 1 >= argumentos.size())
        return false;
    const QString valor = argumentos.takeAt(opcao + 1);
    argumentos.removeAt(opcao);
    tipo = valor.toInt();
    return valor == QLatin1String("3") || valor == QLatin1String("4") || valor == QLatin1String("5");
}

// Prints the findings recorded under the type; how many.
int Listar(int tipo)
{
    TInconsistencia inconsistencias;
    inconsistencias.ListarInconsistencias(QString::number(tipo));
    for (; !inconsistencias.Fim(); inconsistencias.Proximo()) {
        const TInconsistencia &i = inconsistencias;
        Saida() << "linha " << i.Linha << '\t' << QStringLiteral("%1").arg(i.NumeroMensagem, 4, 10, QLatin1Char('0'))
                << '\t' << i.DescricaoMensagem.trimmed() << '\t' << i.Conteudo.trimmed() << '\n';
    }
    return inconsistencias.Quantidade();
}

int Validar(const QStringList &argumentos)
{
    QStringList args = argumentos;
    int tipo = 3;
    if (!LerTipo(args, tipo) || args.size() != 1) {
        Erro() << kUso;
        return 2;
    }
    const QFileInfo informado(args[0]);
    if (!informado.isFile()) {
        Erro() << "Arquivo não encontrado: " << args[0] << '\n';
        return 1;
    }
    QString caminho = informado.absoluteFilePath();
    QTemporaryDir pasta;
    if (ArquivoEnvelope(caminho)) {
        if (!pasta.isValid())
            return Recusado(QStringLiteral("0489"), pasta.errorString());
        if (!ExtrairDoEnvelope(caminho, QString(), kComponente, pasta.path()))
            return Recusado(UltimoCodigoEnvelope(), UltimoMotivoEnvelope());
        caminho = pasta.filePath(kComponente);
    }

    TArqGuia arquivo;
    arquivo.TipoArquivo = tipo;
    arquivo.TipoGuia = tipo;
    arquivo.NomeArquivo = caminho;
    if (!arquivo.AbrirLeitura()) {
        if (arquivo.CodigoFalhaLeitura() == TArquivo::CodigoTamanhoExcedido)
            return Recusado(QStringLiteral("0494"), caminho);
        Erro() << "Não foi possível ler o arquivo " << caminho << ".\n";
        return 1;
    }
    TTransacao transacao(*BancoDados());
    if (!arquivo.LimparInconsistencias())
        return Recusado(arquivo.Mensagem, QString());
    const bool valido = arquivo.Validar();
    const int quantidade = Listar(tipo);
    if (valido && quantidade == 0) {
        Saida() << "Arquivo válido: " << arquivo.Linhas.size() << " registros.\n";
        return 0;
    }
    Erro() << quantidade << " inconsistência(s) no arquivo.\n";
    return 1;
}

const TRegistro registro({QStringLiteral("guia validar"),
                          QStringLiteral("ARQUIVO [--tipo 3|4|5]: valida um arquivo de guias (o envelope .KDF ou o "
                                         "GuiaTORV.KD) e lista as inconsistências com a linha e o código"),
                          Validar});

} // namespace
} // namespace Comandos
