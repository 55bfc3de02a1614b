// torvcli reenvio solicitar: the resend request of processed guides, each given as its
// employer's inscription, its payment date and its typed line, checked as the window checks it,
// then written, registered and sealed.
#include "unComandos.h"

#include "unSolicitacaoReenvio.h"
#include "unUtilitarios.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const Uso = "Uso: torvcli reenvio solicitar --saida ARQUIVO --guia INSCRICAO:DD/MM/AAAA:LINHA...\n";

struct TOpcoes {
    QString saida;
    QStringList guias; // as given, in order
};

// --saida once and --guia at least once, each with its value; nothing else.
bool LerOpcoes(const QStringList &argumentos, TOpcoes &opcoes)
{
    for (qsizetype i = 0; i < argumentos.size(); i += 2) {
        if (i + 1 >= argumentos.size() || argumentos[i + 1].trimmed().isEmpty())
            return false;
        const QString &opcao = argumentos[i];
        if (opcao == QLatin1String("--saida") && opcoes.saida.isEmpty())
            opcoes.saida = argumentos[i + 1];
        else if (opcao == QLatin1String("--guia"))
            opcoes.guias << argumentos[i + 1];
        else
            return false;
    }
    return !opcoes.saida.trimmed().isEmpty() && !opcoes.guias.isEmpty();
}

// A date "DD/MM/AAAA": the empty date when nothing was given, the invalid one when it is not a
// calendar date.
TDateTime LerData(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return DataVazia;
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return data.isValid() ? Datas::DeQDate(data) : DataInvalida;
}

// INSCRICAO:DD/MM/AAAA:LINHA as a typed guide; the type follows from the inscription's digits
// (14 a CNPJ, 12 a CEI, any other count none). False when the text is not of that shape: three
// parts, the inscription with only the separators of a formatted one, the line with only blanks
// and dots beside its digits.
bool LerGuia(const QString &texto, TGuiaReenvio &guia)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 3 || partes[0].contains(QRegularExpression(QStringLiteral("[^0-9./ -]"))) ||
        partes[2].contains(QRegularExpression(QStringLiteral("[^0-9. ]"))))
        return false;
    const qsizetype digitos = U::ExtrairDigitos(partes[0]).size();
    guia.TipoInscricao = digitos == 14 ? 1 : digitos == 12 ? 2 : 0;
    guia.Inscricao = partes[0].trimmed();
    guia.DataPagamento = LerData(partes[1]);
    guia.Campos = TGuiaReenvio::CamposDaLinha(partes[2]);
    return true;
}

int Solicitar(const QStringList &argumentos)
{
    TOpcoes opcoes;
    QList<TGuiaReenvio> guias;
    bool legiveis = LerOpcoes(argumentos, opcoes);
    for (const QString &texto : std::as_const(opcoes.guias)) {
        TGuiaReenvio guia;
        legiveis = legiveis && LerGuia(texto, guia);
        guias << guia;
    }
    if (!legiveis) {
        Erro() << Uso;
        return 2;
    }
    TSolicitacaoReenvio reenvio;
    for (qsizetype i = 0; i < guias.size(); ++i)
        if (!reenvio.Incluir(guias[i]))
            return Recusado(reenvio.Prefixo + reenvio.Mensagem,
                            QStringLiteral("guia %1: %2").arg(i + 1).arg(opcoes.guias[i]));
    reenvio.Destino = QFileInfo(opcoes.saida).absoluteFilePath();
    if (!reenvio.Gerar())
        return Recusado(reenvio.Prefixo + reenvio.Mensagem);
    Saida() << "Arquivo " << reenvio.Identificador << " gravado em " << reenvio.NomeArquivo << '\n'
            << "Guias: " << reenvio.Guias.size() << '\n';
    return 0;
}

const TRegistro registroSolicitar(
    {QStringLiteral("reenvio solicitar"),
     QStringLiteral("--saida ARQUIVO --guia INSCRICAO:DD/MM/AAAA:LINHA... grava o arquivo selado de solicitação "
                    "de reenvio das guias processadas indicadas (LINHA: os 48 dígitos da linha digitável)"),
     Solicitar});

} // namespace
} // namespace Comandos
