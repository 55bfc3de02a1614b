// torvcli inconsistencias: the findings recorded by the checks of imported files, of the closing
// and of the register, one line each, as the inconsistency reports list them.
#include "unComandos.h"

#include "unCsv.h"

#include "unInconsistencia.h"
#include "unUtilitarios.h"

namespace Comandos
{
namespace
{

using U = TUtilitarios;

const char *const kUso = "Uso: torvcli inconsistencias [--tipo N] [--csv]\n";

// A value read from a damaged line may not be a number: it is shown as it came.
QString Inscricao(const TInconsistencia &i)
{
    const QString numero = i.InscricaoEmpresa.trimmed();
    if (numero.isEmpty() || !U::SomenteNumeros(numero) || numero.size() > 18)
        return numero;
    return U::FormatarInscricao(U::TextoParaInteiro(i.TipoInscricaoEmpresa.trimmed()),
                                U::TextoParaInteiroLongo(numero));
}

QString Pis(const TInconsistencia &i)
{
    const QString numero = i.PIS.trimmed();
    if (numero.isEmpty() || !U::SomenteNumeros(numero) || numero.size() > 11)
        return numero;
    return U::FormatarPIS(numero);
}

// One field of the line: without the fixed-width padding, and with no control character (a tab or a
// line break read from a damaged file) that would split the line.
QString Campo(const QString &texto)
{
    QString campo = texto;
    for (QChar &c : campo)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    qsizetype fim = campo.size();
    while (fim > 0 && campo.at(fim - 1).isSpace())
        --fim;
    return campo.left(fim);
}

// The type of --tipo N: a positive number; empty without the option; false when misused.
bool LerTipo(const QStringList &argumentos, QString &tipo)
{
    if (argumentos.isEmpty())
        return true;
    if (argumentos.size() != 2 || argumentos[0] != QLatin1String("--tipo"))
        return false;
    bool numero = false;
    const int n = argumentos[1].toInt(&numero);
    tipo = QString::number(n);
    return numero && n > 0;
}

int Inconsistencias(const QStringList &entrada)
{
    QStringList argumentos = entrada;
    const bool csv = RetirarOpcao(argumentos, QStringLiteral("--csv"));
    QString tipo;
    if (!LerTipo(argumentos, tipo)) {
        Erro() << kUso;
        return 2;
    }
    TInconsistencia inconsistencias;
    inconsistencias.ListarInconsistencias(tipo);
    QString texto;
    TCsv tabela({QStringLiteral("Tipo de Arquivo"), QStringLiteral("Linha"), QStringLiteral("Registro"),
                 QStringLiteral("Mensagem"), QStringLiteral("Descrição"), QStringLiteral("Conteúdo"),
                 QStringLiteral("Inscrição"), QStringLiteral("PIS/PASEP"), QStringLiteral("Nome")});
    for (; !inconsistencias.Fim(); inconsistencias.Proximo()) {
        const TInconsistencia &i = inconsistencias;
        const QStringList campos = {
            QString::number(i.TipoArquivo),
            i.Linha > 0 ? QString::number(i.Linha) : QString(),
            Campo(i.Registro),
            QStringLiteral("%1").arg(i.NumeroMensagem, 4, 10, QLatin1Char('0')),
            Campo(i.DescricaoMensagem),
            Campo(i.Conteudo),
            Campo(Inscricao(i)),
            Campo(Pis(i)),
            Campo(i.NomeEmpregado),
        };
        if (csv)
            tabela.AdicionarLinha(QList<QVariant>(campos.cbegin(), campos.cend()));
        else
            texto += campos.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    if (csv)
        SaidaCsv(tabela);
    else
        Saida() << texto;
    if (inconsistencias.Quantidade() == 0)
        Erro() << "Nenhuma inconsistência registrada.\n";
    return 0;
}

} // namespace

int ListarAchados(int tipoArquivo)
{
    TInconsistencia inconsistencias;
    inconsistencias.ListarInconsistencias(QString::number(tipoArquivo));
    QString texto;
    for (; !inconsistencias.Fim(); inconsistencias.Proximo()) {
        const TInconsistencia &i = inconsistencias;
        texto += QStringLiteral("linha %1\t%2\t%3\t%4\n")
                     .arg(i.Linha)
                     .arg(i.NumeroMensagem, 4, 10, QLatin1Char('0'))
                     .arg(Campo(i.DescricaoMensagem), Campo(i.Conteudo));
    }
    Saida() << texto;
    return inconsistencias.Quantidade();
}

namespace
{

const TRegistro
    registro({QStringLiteral("inconsistencias"),
              QStringLiteral("[--tipo N] [--csv] as inconsistências registradas (1 folha, 2 saldo, 3 fechamento, "
                             "4 ocorrência, 5 guias processadas)"),
              Inconsistencias});

} // namespace
} // namespace Comandos
