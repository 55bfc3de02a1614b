// torvcli guias listar and guias excluir: the employer guides as the guide consultation lists and
// deletes them.
#include "unComandos.h"

#include "unCsv.h"

#include "unConsultaGuias.h"
#include "unProtocolo.h"
#include "unUtilitarios.h"

#include <QRegularExpression>

namespace Comandos
{
namespace
{

namespace G = ConsultaGuias;
using U = TUtilitarios;

// This prefix is put before every message code in this file. For example, "0087" becomes "KD0087"
// before it reaches Recusado or TextoMensagem.
const QString kPrefixo = QStringLiteral("KD");
const char *const kUsoListar = "Uso: torvcli guias listar [--arquivo IDENTIFICADOR] [--processadas|--informativas] "
                               "[--trabalhadores] [--csv]\n";
const char *const kUsoExcluir = "Uso: torvcli guias excluir --codigo LINHA_DIGITAVEL [--sim]\n";

// Builds one tab-separated text row per guide, with the same columns in the same order as CsvGuia.
// Both the listing and the deletion confirmation use it.
QString LinhaGuia(const TGuiaConsultada &g)
{
    return QStringList{G::Situacao(g),
                       G::FormatarInscricao(g.TipoInscricao, g.Inscricao),
                       g.RazaoSocial,
                       G::FormatarData(g.DataRecolhimento),
                       G::FormatarValor(g.Valor),
                       g.CodigoBarras}
        .join(QLatin1Char('\t'));
}

QString LinhaTrabalhador(const TTrabalhadorGuia &t)
{
    return QStringList{U::FormatarPIS(QString::number(t.PIS)), t.Nome, G::FormatarData(t.Admissao),
                       G::FormatarValor(t.Valor)}
        .join(QLatin1Char('\t'));
}

// Unlike LinhaGuia, this passes the date as a QDate and the value as the raw double instead of
// formatted text.
QList<QVariant> CsvGuia(const TGuiaConsultada &g)
{
    return {G::Situacao(g), G::FormatarInscricao(g.TipoInscricao, g.Inscricao),
            g.RazaoSocial,  Datas::ParaQDate(g.DataRecolhimento),
            g.Valor,        g.CodigoBarras};
}

// Returns 2 for wrong usage, Recusado's result when the query fails or finds no guides, SaidaCsv's
// result in CSV mode, and 0 otherwise.
int Listar(const QStringList &entrada)
{
    QStringList argumentos = entrada;
    // --csv is removed first, so the loop below only sees the other options. Any unknown argument,
    // in any position, is a usage error.
    const bool csv = RetirarOpcao(argumentos, QStringLiteral("--csv"));
    G::TTipo tipo = G::TTipo::Todas;
    QString identificador;
    bool trabalhadores = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &opcao = argumentos[i];
        // Once a type has been chosen, a second --processadas or --informativas falls through to
        // the usage error. The two options therefore exclude each other and cannot be repeated.
        const bool tipoDado = tipo != G::TTipo::Todas;
        if (opcao == QLatin1String("--processadas") && !tipoDado) {
            tipo = G::TTipo::Processadas;
        } else if (opcao == QLatin1String("--informativas") && !tipoDado) {
            tipo = G::TTipo::Informativas;
        } else if (opcao == QLatin1String("--trabalhadores") && !trabalhadores) {
            trabalhadores = true;
        } else if (opcao == QLatin1String("--arquivo") && identificador.isEmpty() && i + 1 < argumentos.size() &&
                   TProtocolo::IdentificadorValido(argumentos[i + 1].trimmed())) {
            // --arquivo is accepted only once, and only with a following value that
            // TProtocolo::IdentificadorValido accepts after trimming. The ++i consumes that value
            // so the loop does not read it as an option.
            identificador = argumentos[++i].trimmed();
        } else {
            Erro() << kUsoListar;
            return 2;
        }
    }
    // As the filter window lists them: the guides the bank has (sent with a protocol, or
    // processed); the guides of one file whatever became of them.
    QList<TGuiaConsultada> guias;
    QString mensagem;
    // The third argument is true exactly when no file identifier was given.
    if (!G::Consultar(tipo, identificador, identificador.isEmpty(), guias, mensagem))
        return Recusado(kPrefixo + mensagem);
    // An empty result is refused with KD0087 rather than printing an empty table and a zero total.
    if (guias.isEmpty())
        return Recusado(kPrefixo + QStringLiteral("0087"));
    // Four output shapes are possible: CSV of guides, CSV of workers, plain guides, or plain
    // guides each followed by their workers.
    if (csv && !trabalhadores) {
        TCsv tabela({QStringLiteral("Situação"), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                     QStringLiteral("Data de Recolhimento"), QStringLiteral("Valor"), QStringLiteral("Código")});
        for (const TGuiaConsultada &g : std::as_const(guias))
            tabela.AdicionarLinha(CsvGuia(g));
        return SaidaCsv(tabela);
    }
    // This CSV has one row per worker and carries its guide's code, so a guide with no workers
    // adds no rows. If listing any guide's workers fails, the command returns before SaidaCsv
    // runs, so no partial table is written.
    if (csv) {
        TCsv tabela({QStringLiteral("Código"), QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"),
                     QStringLiteral("Admissão"), QStringLiteral("Valor")});
        for (const TGuiaConsultada &g : std::as_const(guias)) {
            QList<TTrabalhadorGuia> lista;
            if (!G::ListarTrabalhadores(g.CodigoBarras, lista, mensagem))
                return Recusado(kPrefixo + mensagem);
            for (const TTrabalhadorGuia &t : std::as_const(lista))
                tabela.AdicionarLinha({g.CodigoBarras, U::FormatarPIS(QString::number(t.PIS)), t.Nome,
                                       Datas::ParaQDate(t.Admissao), t.Valor});
        }
        return SaidaCsv(tabela);
    }
    // The total is summed as a double over every guide listed and formatted once at the end.
    double total = 0;
    for (const TGuiaConsultada &g : std::as_const(guias)) {
        Saida() << LinhaGuia(g) << '\n';
        total += g.Valor;
        if (!trabalhadores)
            continue;
        QList<TTrabalhadorGuia> lista;
        // In text mode, a failure here stops after the earlier guide lines have already been
        // printed.
        if (!G::ListarTrabalhadores(g.CodigoBarras, lista, mensagem))
            return Recusado(kPrefixo + mensagem);
        for (const TTrabalhadorGuia &t : std::as_const(lista))
            Saida() << "  " << LinhaTrabalhador(t) << '\n';
    }
    Saida() << "Guias: " << guias.size() << "\tTotal: " << G::FormatarValor(total) << '\n';
    return 0;
}

// Returns 2 for wrong usage, 1 when not confirmed, Recusado's result on failure, and 0 after a
// deletion.
int Excluir(const QStringList &argumentos)
{
    QString codigo;
    bool sim = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &opcao = argumentos[i];
        if (opcao == QLatin1String("--sim") && !sim) {
            sim = true;
        } else if (opcao == QLatin1String("--codigo") && codigo.isEmpty() && i + 1 < argumentos.size()) {
            // The typed line as printed: its groups may come apart with blanks, dots or hyphens.
            codigo = argumentos[++i];
            // Strips every blank, dot and hyphen before the digit check. For example, "123.45-6 7"
            // becomes "1234567"; any other character makes the code fail SomenteNumeros.
            codigo.remove(QRegularExpression(QStringLiteral("[ .-]")));
            if (codigo.isEmpty() || !U::SomenteNumeros(codigo)) {
                Erro() << kUsoExcluir;
                return 2;
            }
        } else {
            Erro() << kUsoExcluir;
            return 2;
        }
    }
    // Covers the case where --codigo was never given, since the loop accepts an empty argument
    // list.
    if (codigo.isEmpty()) {
        Erro() << kUsoExcluir;
        return 2;
    }
    QList<TGuiaConsultada> guias;
    QString mensagem;
    // The guide is searched among all guides (type Todas, no identifier, flag false). The cleaned
    // code must equal CodigoBarras exactly.
    if (!G::Consultar(G::TTipo::Todas, QString(), false, guias, mensagem))
        return Recusado(kPrefixo + mensagem);
    const auto guia = std::find_if(guias.cbegin(), guias.cend(),
                                   [&codigo](const TGuiaConsultada &g) { return g.CodigoBarras == codigo; });
    if (guia == guias.cend())
        return Recusado(kPrefixo + QStringLiteral("0092"), QStringLiteral("nenhuma guia com o código ") + codigo);
    // The guide is printed before the confirmation check, so even the unconfirmed run shows what
    // would be deleted.
    Saida() << LinhaGuia(*guia) << '\n';
    if (!sim) {
        // The window asks first; without --sim the answer is No.
        TTipoDialogo tipo = TTipoDialogo::Confirmacao;
        // The refusal goes through message KD0430 as a confirmation text with argument "1", and
        // the command exits 1 without deleting anything.
        Erro() << U::TextoMensagem(kPrefixo + QStringLiteral("0430"), tipo, QStringLiteral("1"))
               << "\n  nada foi excluído; repita com --sim para confirmar\n";
        return 1;
    }
    // G::Excluir takes a list of codes; here the list always holds exactly one.
    const TExclusaoGuias exclusao = G::Excluir({codigo});
    if (!exclusao.Ok)
        return Recusado(kPrefixo + exclusao.Mensagem, QStringLiteral("nenhum dado foi alterado"));
    TTipoDialogo tipo = TTipoDialogo::Informacao;
    Saida() << U::TextoMensagem(kPrefixo + exclusao.Mensagem, tipo) << '\n'
            << "Guias excluídas: " << exclusao.GuiasExcluidas
            << "\tGuias de trabalhadores excluídas: " << exclusao.TrabalhadoresExcluidos << '\n';
    // Each bond that G::Excluir reports as returned to closed is printed with its PIS, admission
    // date and category padded to two digits.
    for (const TChaveVinculo &v : exclusao.VinculosFechados)
        Saida() << "Vínculo de volta a fechado: " << U::FormatarPIS(QString::number(v.PIS)) << '\t'
                << G::FormatarData(v.DataAdmissao) << '\t'
                << QStringLiteral("%1").arg(v.Categoria, 2, 10, QLatin1Char('0')) << '\n';
    return 0;
}

const TRegistro registroListar(
    {QStringLiteral("guias listar"),
     QStringLiteral("[--arquivo IDENTIFICADOR] [--processadas|--informativas] [--trabalhadores] [--csv]: as guias de "
                    "recolhimento como a consulta de guias mostra (S quitada, N validada): as enviadas à NOLVA "
                    "com protocolo ou processadas, ou todas as de um arquivo"),
     Listar});
const TRegistro registroExcluir(
    {QStringLiteral("guias excluir"),
     QStringLiteral("--codigo LINHA_DIGITAVEL [--sim]: exclui a guia com as guias dos seus trabalhadores (os vínculos "
                    "processados sem outra guia quitada voltam a fechados); sem --sim nada é excluído"),
     Excluir});

} // namespace
} // namespace Comandos
