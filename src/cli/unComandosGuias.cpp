// torvcli guias imprimir: the employer guides of a generated rescission file, with their workers'
// statements when asked, into a PDF file, drawn by the same code as the print preview.
#include "unComandos.h"

#include "unDesenhoGuia.h"
#include "unProtocolo.h"

#include <QFileInfo>

namespace Comandos
{
namespace
{

const char *const kUso = "Uso: torvcli guias imprimir --pdf ARQUIVO [--arquivo IDENTIFICADOR] [--trabalhadores]\n";
const QString kSemDados = QStringLiteral("FE0178");
constexpr int kArquivoRescisorio = 3;

struct TOpcoes {
    QString pdf;
    QString arquivo;
    bool trabalhadores = false;
};

// --pdf with its value, --arquivo with a 30-digit identifier, --trabalhadores; each once.
bool LerOpcoes(const QStringList &argumentos, TOpcoes &opcoes)
{
    bool comArquivo = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &opcao = argumentos[i];
        if (opcao == QLatin1String("--trabalhadores") && !opcoes.trabalhadores) {
            opcoes.trabalhadores = true;
            continue;
        }
        if (i + 1 >= argumentos.size() || argumentos[i + 1].trimmed().isEmpty())
            return false;
        const QString valor = argumentos[++i].trimmed();
        if (opcao == QLatin1String("--pdf") && opcoes.pdf.isEmpty())
            opcoes.pdf = valor;
        else if (opcao == QLatin1String("--arquivo") && !comArquivo && TProtocolo::IdentificadorValido(valor)) {
            opcoes.arquivo = valor;
            comArquivo = true;
        } else
            return false;
    }
    return !opcoes.pdf.isEmpty();
}

int Imprimir(const QStringList &argumentos)
{
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos, opcoes)) {
        Erro() << kUso;
        return 2;
    }
    QString identificador = opcoes.arquivo;
    if (identificador.isEmpty()) {
        TProtocolo ultimo;
        if (!ultimo.LocalizarUltimo(kArquivoRescisorio))
            return ultimo.Mensagem == QLatin1String("0348")
                       ? Recusado(kSemDados, QStringLiteral("nenhum arquivo rescisório foi gerado"))
                       : Recusado(QStringLiteral("FE") + ultimo.Mensagem);
        identificador = ultimo.Identificador;
    }
    TDocumentoGuias documento =
        GuiasImpressas::Novo(QStringLiteral("Guias de Recolhimento Rescisório do FGTS"), QStringLiteral("guias"));
    QString mensagem;
    if (!GuiasImpressas::AdicionarArquivo(documento, identificador, opcoes.trabalhadores, mensagem))
        return Recusado(QStringLiteral("FE") + mensagem);
    if (documento.Paginas.isEmpty())
        return Recusado(kSemDados, QStringLiteral("o arquivo %1 não tem guias").arg(identificador));
    const QString pdf = QFileInfo(opcoes.pdf).absoluteFilePath();
    if (!GravarPdf(TDesenhoGuias(documento), pdf)) {
        Erro() << "Não foi possível gravar " << pdf << '\n';
        return 1;
    }
    Saida() << "Guias do arquivo " << identificador << " gravadas em " << pdf << '\n'
            << "Guias: " << documento.QuantidadeGuias() << '\n';
    if (opcoes.trabalhadores)
        Saida() << "Comprovantes: " << documento.QuantidadeComprovantes() << '\n';
    return 0;
}

const TRegistro registro({QStringLiteral("guias imprimir"),
                          QStringLiteral("--pdf ARQUIVO [--arquivo IDENTIFICADOR] [--trabalhadores]: grava em PDF "
                                         "as guias de recolhimento de um arquivo rescisório gerado (o último, "
                                         "sem --arquivo), com os comprovantes dos trabalhadores quando pedidos"),
                          Imprimir});
const TRegistroDesenho desenho(QStringLiteral("guias imprimir"));

} // namespace
} // namespace Comandos
