// torvcli arvore and torvcli participacao: the register tree as the main window shows it, and
// the marking and unmarking of bonds in the open collection.
#include "unComandos.h"

#include "unAlvoArvore.h"

#include "unArvore.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unMarcacao.h"
#include "unUtilitarios.h"

namespace Comandos
{
namespace
{

using U = TUtilitarios;

// Levels 2 and deeper identify the bond by its PIS, padded to 11 digits (7 digits 1234567 give
// "PIS 00001234567"). Levels 0 and 1 show the formatted inscription, labelled CNPJ for type 1 and
// CEI for any other type.
QString Identificacao(const TRecArvore &linha)
{
    if (linha.Nivel >= 2)
        return QStringLiteral("PIS %1").arg(linha.PIS, 11, 10, QLatin1Char('0'));
    return (linha.TipoInscricao == 1 ? QStringLiteral("CNPJ ") : QStringLiteral("CEI ")) +
           U::FormatarInscricao(linha.TipoInscricao, linha.Inscricao);
}

// The root describes either the open collection (with --movimento) or its own role. Every other
// line gives a pending name change first, and then its state as an index into the employer or the
// bond list of names.
QString Estado(const TRecArvore &linha, bool movimento)
{
    if (linha.Nivel == 0) {
        // With --movimento, an empty DataPagamento is what means that no collection is open.
        if (movimento)
            return Datas::Vazia(DataPagamento)
                       ? QStringLiteral("nenhum recolhimento aberto")
                       : QStringLiteral("recolhimento aberto, pagamento em ") + U::DataParaTexto(DataPagamento);
        // Only a root of Tipo "A" is both the responsible party and an employer.
        return linha.Tipo == QLatin1String("A") ? QStringLiteral("responsável e empresa")
                                                : QStringLiteral("responsável");
    }
    // A pending name confirmation replaces the state and the inconsistency mark.
    if (linha.EhAlteracaoNome())
        return QStringLiteral("nome a confirmar");
    static const QStringList empresa = {QStringLiteral("fora do recolhimento"), QStringLiteral("participando"),
                                        QStringLiteral("fechada")};
    static const QStringList vinculo = {QStringLiteral("fora do recolhimento"), QStringLiteral("participando"),
                                        QStringLiteral("fechado"), QStringLiteral("processado")};
    // Employers have three state names and bonds have four. A state of 3 reads "processado" on a
    // bond, but "3" on an employer.
    const QStringList &nomes = linha.EhEmpresa() ? empresa : vinculo;
    // value() with a default prints any state outside the list as its number, so an unknown state
    // is never an empty field.
    QString texto = nomes.value(linha.Estado, QString::number(linha.Estado));
    if (linha.Inconsistente)
        texto += QStringLiteral(", inconsistente");
    return texto;
}

int Arvore(const QStringList &argumentos)
{
    // Only the single argument "--movimento" is accepted. Any other argument, or more than one,
    // ends in usage code 2.
    const bool movimento = argumentos == QStringList{QStringLiteral("--movimento")};
    if (!argumentos.isEmpty() && !movimento) {
        Erro() << "Uso: torvcli arvore [--movimento]\n";
        return 2;
    }
    TArvore arvore;
    // Exit code 1 marks a tree that could not be filled, as distinct from the usage error 2.
    if (!PreencherArvore(arvore))
        return 1;
    QString texto;
    // About 64 characters per line are reserved, so the text is not reallocated once for each
    // line.
    texto.reserve(arvore.Quantidade() * 64);
    // Each line is indented two spaces per level, then has the text, the identification and the
    // state, separated by tabs.
    for (const TRecArvore &linha : arvore.Registros())
        texto += QString(linha.Nivel * 2, QLatin1Char(' ')) + linha.Texto + QLatin1Char('\t') + Identificacao(linha) +
                 QLatin1Char('\t') + Estado(linha, movimento) + QLatin1Char('\n');
    // The whole tree is written at once, after it has been built.
    Saida() << texto;
    return 0;
}

// The line the options name: --empresa INSCRICAO, with --pis PIS a bond of it; none, the root.
// Makes the named line current; false with a message when there is none.
bool LocalizarAlvo(TArvore &arvore, const TAlvoArvore &alvo)
{
    // An inscription of 0 means that --empresa was not given, so the whole tree starting from the
    // root is the target.
    if (alvo.inscricao == 0) {
        arvore.Primeiro();
        return true;
    }
    const TRecArvore *linha = LinhaAlvo(arvore, alvo);
    // The line is found first and then made current through its node. A failure in either step
    // returns false.
    return linha && arvore.LocalizarNo(linha->No);
}

void ListarRecusados()
{
    TInconsistencia inconsistencias;
    // Only the inconsistencies of the rescission file kind are listed. When the listing fails,
    // nothing is printed.
    if (!inconsistencias.ListarInconsistencias(QString::number(TInconsistencia::ArquivoRescisorio)))
        return;
    // Each refusal is printed as "FE" plus the message number padded to four digits (62 gives
    // FE0062), then PIS, name and description, separated by tabs.
    for (; !inconsistencias.Fim(); inconsistencias.Proximo())
        Erro() << "FE" << QStringLiteral("%1").arg(inconsistencias.NumeroMensagem, 4, 10, QLatin1Char('0')) << '\t'
               << inconsistencias.PIS << '\t' << inconsistencias.NomeEmpregado << '\t'
               << inconsistencias.DescricaoMensagem << '\n';
}

const char *const kUsoParticipacao =
    "Uso: torvcli participacao marcar|desmarcar [--empresa INSCRICAO [--pis PIS [--admissao DATA]]] [--confirmar]\n";

int Participacao(const QStringList &argumentos, bool marcar)
{
    TAlvoArvore alvo;
    // "--confirmar" is passed as the flag that LerAlvoArvore accepts. Its presence ends up in
    // alvo.marcado, which is read below as the confirmation.
    if (!LerAlvoArvore(argumentos, QStringLiteral("--confirmar"), alvo)) {
        Erro() << kUsoParticipacao;
        return 2;
    }
    TArvore arvore;
    if (!PreencherArvore(arvore) || !LocalizarAlvo(arvore, alvo))
        return 1;
    // The line is kept by value, so it stays as it was when located while the tree is changed
    // below.
    const TRecArvore linha = arvore.Atual();
    // A closed line is refused for unmarking as well as for marking.
    if (linha.Fechada()) {
        Erro() << "O item selecionado não pode ser modificado.\n";
        return 1;
    }
    // Unmarking needs neither an open collection nor a confirmation. The root unmarks the
    // participating lines of the whole tree, an employer those of its bonds, and a bond only
    // itself.
    if (!marcar) {
        if (linha.Nivel == 0)
            arvore.Desmarcar({EstadoMovimento::Participando});
        else if (linha.EhEmpresa())
            arvore.DesmarcarEmpresa(linha.No, {EstadoMovimento::Participando});
        else
            arvore.DesmarcarVinculo(linha.No);
        return 0;
    }
    // Marking needs an open collection, which an empty payment date rules out.
    if (Datas::Vazia(DataPagamento)) {
        U::MostrarMensagem(QStringLiteral("FE0062"), TTipoDialogo::Erro);
        return 1;
    }
    // Without --confirmar a warning is answered No: the bonds it concerns stay as they are.
    const QString aviso = arvore.AvisoParticipacao(linha.No, linha.Nivel);
    if (!aviso.isEmpty())
        U::MostrarMensagem(QStringLiteral("FE") + aviso, TTipoDialogo::Aviso);
    // The answer counts as Yes when no warning was raised or when --confirmar was given.
    const bool confirmado = aviso.isEmpty() || alvo.marcado;
    // A single bond is marked directly. An unanswered warning refuses it with code 1, and nothing
    // changes.
    if (linha.EhVinculo()) {
        if (!confirmado)
            return 1;
        return arvore.MarcarVinculo(linha.No, true) ? 0 : 1;
    }
    // The same job as the window's, with its progress on the terminal.
    TMarcacao marcacao(arvore, linha.No, confirmado);
    ExecutarTarefa(marcacao, {QStringLiteral("Marcando participação")});
    // Refused bonds make the command list them from the inconsistency table and exit with 1.
    if (!marcacao.Recusados())
        return 0;
    ListarRecusados();
    return 1;
}

// These objects at namespace scope are built during static initialization. Each one hands its
// command name, help text and handler to TRegistro.
const TRegistro registroArvore({QStringLiteral("arvore"),
                                QStringLiteral("[--movimento] a árvore do cadastro, com a situação de cada linha"),
                                Arvore});
// Both participation commands share Participacao and differ only in the marcar flag.
const TRegistro registroMarcar(
    {QStringLiteral("participacao marcar"),
     QStringLiteral("[--empresa INSCRICAO [--pis PIS [--admissao DATA]]] [--confirmar] marca a participação no "
                    "recolhimento aberto (sem opções, de todos os vínculos)"),
     [](const QStringList &argumentos) { return Participacao(argumentos, true); }});
const TRegistro
    registroDesmarcar({QStringLiteral("participacao desmarcar"),
                       QStringLiteral("[--empresa INSCRICAO [--pis PIS [--admissao DATA]]] desmarca a participação"),
                       [](const QStringList &argumentos) { return Participacao(argumentos, false); }});

} // namespace
} // namespace Comandos
