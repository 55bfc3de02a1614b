// torvcli saldos consultar, excluir and relatorio: the balances loaded from the bank's files, as
// the consultation window shows, deletes and prints them.
#include "unComandos.h"

#include "unCsv.h"

#include "unConsultaSaldoCarregado.h"
#include "unDesenhoRelatorio.h"
#include "unRelatorioSaldoCarregado.h"
#include "unUtilitarios.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace Comandos
{
namespace
{

namespace C = ConsultaSaldoCarregado;
using U = TUtilitarios;

const char *const kUsoConsultar =
    "Uso: torvcli saldos consultar [--empresa INSCRICAO] [--pis PIS] [--ordem COLUNA] [--decrescente] [--csv]\n"
    "  COLUNA: pis, nome, admissao, categoria, credito ou saldo\n";
const char *const kUsoExcluir =
    "Uso: torvcli saldos excluir --empresa INSCRICAO [--pis PIS --admissao DD/MM/AAAA --categoria N "
    "[--nolva NUMERO]] [--sim]\n";
const char *const kUsoRelatorio =
    "Uso: torvcli saldos relatorio [--empresa INSCRICAO [--ordem COLUNA] [--decrescente]] --pdf ARQUIVO\n";

// The options of the three commands; each given at most once.
struct TOpcoes {
    QHash<QString, QString> valores; // "--empresa" -> "11.222.333/0001-81"
    bool sim = false;
    bool decrescente = false;

    bool Tem(const char *opcao) const { return valores.contains(QLatin1String(opcao)); }
    QString Valor(const char *opcao) const { return valores.value(QLatin1String(opcao)); }
};

bool LerOpcoes(const QStringList &argumentos, const QStringList &comValor, const QStringList &semValor, TOpcoes &opcoes)
{
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &opcao = argumentos[i];
        if (semValor.contains(opcao)) {
            bool &marca = opcao == QLatin1String("--sim") ? opcoes.sim : opcoes.decrescente;
            if (marca)
                return false;
            marca = true;
            continue;
        }
        if (!comValor.contains(opcao) || opcoes.valores.contains(opcao) || i + 1 >= argumentos.size() ||
            argumentos[i + 1].trimmed().isEmpty())
            return false;
        opcoes.valores.insert(opcao, argumentos[++i].trimmed());
    }
    return true;
}

// A number given with or without its separators; -1 when it is not one.
qint64 Numero(const QString &valor, int digitosMaximos)
{
    const QString digitos = U::ExtrairDigitos(valor);
    if (digitos.isEmpty() || digitos.size() > digitosMaximos ||
        valor.contains(QRegularExpression(QStringLiteral("[^0-9./ -]"))))
        return -1;
    return digitos.toLongLong();
}

// The listing column of --ordem; empty when it is none of them.
QString Coluna(const QString &ordem)
{
    static const QHash<QString, QString> colunas = {
        {QStringLiteral("pis"), QLatin1String(C::OrdemPis)},
        {QStringLiteral("nome"), QLatin1String(C::OrdemNome)},
        {QStringLiteral("admissao"), QLatin1String(C::OrdemAdmissao)},
        {QStringLiteral("categoria"), QLatin1String(C::OrdemCategoria)},
        {QStringLiteral("credito"), QLatin1String(C::OrdemCreditoJuros)},
        {QStringLiteral("saldo"), QLatin1String(C::OrdemSaldo)},
    };
    return ordem.isEmpty() ? QLatin1String(C::OrdemNome) : colunas.value(ordem.toLower());
}

QString Data(TDateTime data)
{
    return Datas::Vazia(data) ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

QString Categoria(int categoria)
{
    return QStringLiteral("%1").arg(categoria, 2, 10, QLatin1Char('0'));
}

QString LinhaConta(const TContaSaldoCarregada &c)
{
    return QStringList{U::FormatarPIS(QString::number(c.Chave.PIS)),
                       c.Nome,
                       Data(c.Chave.DataAdmissao),
                       Categoria(c.Chave.Categoria),
                       Data(c.DataCreditoJuros),
                       C::FormatarSaldo(c.Saldo),
                       QStringLiteral("nolva %1").arg(c.NumeroEmpregadoNolva)}
        .join(QLatin1Char('\t'));
}

QString Empresa(const TEmpresaSaldoCarregado &e)
{
    return C::FormatarInscricao(e.TipoInscricao, e.Inscricao) + QLatin1Char('\t') + e.RazaoSocial;
}

// The employers with loaded balances; the one asked for (by its number) in encontrada, null when
// it has none. False after telling why.
bool Empresas(QList<TEmpresaSaldoCarregado> &empresas, qint64 inscricao, const TEmpresaSaldoCarregado *&encontrada)
{
    encontrada = nullptr;
    QString mensagem;
    if (!C::ListarEmpresas(empresas, mensagem)) {
        Recusado(QStringLiteral("SR") + mensagem);
        return false;
    }
    for (const TEmpresaSaldoCarregado &e : std::as_const(empresas))
        if (e.Inscricao == inscricao)
            encontrada = &e;
    return true;
}

// ------------------------------------------------------------------------------ consultar

QList<QVariant> CsvConta(const TContaSaldoCarregada &c, const QString &razao)
{
    return {C::FormatarInscricao(c.Chave.TipoInscricao, c.Chave.Inscricao),
            razao,
            U::FormatarPIS(QString::number(c.Chave.PIS)),
            c.Nome,
            Datas::ParaQDate(c.Chave.DataAdmissao),
            c.Chave.Categoria,
            Datas::ParaQDate(c.DataCreditoJuros),
            c.Saldo,
            c.NumeroEmpregadoNolva};
}

const QStringList kCabecalhoContas{QStringLiteral("Inscrição"),       QStringLiteral("Razão Social"),
                                   QStringLiteral("PIS/PASEP"),       QStringLiteral("Nome"),
                                   QStringLiteral("Admissão"),        QStringLiteral("Categoria"),
                                   QStringLiteral("Dt. Créd. Juros"), QStringLiteral("Saldo Rescisório"),
                                   QStringLiteral("Nº Empregado")};

QString RazaoSocial(const QList<TEmpresaSaldoCarregado> &empresas, const TChaveVinculo &chave)
{
    for (const TEmpresaSaldoCarregado &e : empresas)
        if (e.TipoInscricao == chave.TipoInscricao && e.Inscricao == chave.Inscricao)
            return e.RazaoSocial;
    return QString();
}

int ConsultarCsv(const QList<TEmpresaSaldoCarregado> &empresas, const QList<TContaSaldoCarregada> *contas)
{
    if (!contas) {
        TCsv tabela({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Saldo Empresa")});
        for (const TEmpresaSaldoCarregado &e : empresas)
            tabela.AdicionarLinha({C::FormatarInscricao(e.TipoInscricao, e.Inscricao), e.RazaoSocial, e.Saldo});
        return SaidaCsv(tabela);
    }
    TCsv tabela(kCabecalhoContas);
    for (const TContaSaldoCarregada &c : *contas)
        tabela.AdicionarLinha(CsvConta(c, RazaoSocial(empresas, c.Chave)));
    return SaidaCsv(tabela);
}

int Consultar(const QStringList &entrada)
{
    QStringList argumentos = entrada;
    const bool csv = RetirarOpcao(argumentos, QStringLiteral("--csv"));
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos, {QStringLiteral("--empresa"), QStringLiteral("--pis"), QStringLiteral("--ordem")},
                   {QStringLiteral("--decrescente")}, opcoes)) {
        Erro() << kUsoConsultar;
        return 2;
    }
    const qint64 inscricao = opcoes.Tem("--empresa") ? Numero(opcoes.Valor("--empresa"), 14) : 0;
    const qint64 pis = opcoes.Tem("--pis") ? Numero(opcoes.Valor("--pis"), 11) : 0;
    const QString coluna = Coluna(opcoes.Valor("--ordem"));
    if (inscricao < 0 || pis < 0 || coluna.isEmpty() ||
        ((opcoes.Tem("--ordem") || opcoes.decrescente) && !opcoes.Tem("--empresa"))) {
        Erro() << kUsoConsultar;
        return 2;
    }
    QList<TEmpresaSaldoCarregado> empresas;
    const TEmpresaSaldoCarregado *empresa = nullptr;
    if (!Empresas(empresas, inscricao, empresa))
        return 1;
    if (empresas.isEmpty())
        return Recusado(QStringLiteral("SR0178"));

    if (!opcoes.Tem("--empresa") && !opcoes.Tem("--pis")) {
        if (csv)
            return ConsultarCsv(empresas, nullptr);
        double total = 0;
        for (const TEmpresaSaldoCarregado &e : std::as_const(empresas)) {
            Saida() << Empresa(e) << '\t' << C::FormatarSaldo(e.Saldo) << '\n';
            total += e.Saldo;
        }
        Saida() << "Empresas: " << empresas.size() << "\tSaldo total: " << U::FormatarMoeda(total) << '\n';
        return 0;
    }

    QList<TContaSaldoCarregada> contas;
    QString mensagem;
    if (opcoes.Tem("--empresa")) {
        if (!empresa)
            return Recusado(QStringLiteral("SR0092"),
                            QStringLiteral("empresa sem saldo carregado: ") + opcoes.Valor("--empresa"));
        if (!C::ListarContas(empresa->TipoInscricao, empresa->Inscricao, contas, mensagem, coluna, opcoes.decrescente))
            return Recusado(QStringLiteral("SR") + mensagem);
        if (pis > 0)
            contas.removeIf([pis](const TContaSaldoCarregada &c) { return c.Chave.PIS != pis; });
        if (contas.isEmpty())
            return Recusado(QStringLiteral("SR0092"));
        if (csv)
            return ConsultarCsv(empresas, &contas);
        Saida() << "Empresa: " << Empresa(*empresa) << '\t' << C::FormatarSaldo(empresa->Saldo) << '\n';
        double total = 0;
        for (const TContaSaldoCarregada &c : std::as_const(contas)) {
            Saida() << LinhaConta(c) << '\n';
            total += c.Saldo;
        }
        Saida() << "Contas: " << contas.size() << "\tSaldo total: " << U::FormatarMoeda(total) << '\n';
        return 0;
    }

    // A PIS under every employer.
    if (!C::ListarContasPis(pis, contas, mensagem))
        return Recusado(QStringLiteral("SR") + mensagem);
    if (contas.isEmpty())
        return Recusado(QStringLiteral("SR0092"));
    if (csv)
        return ConsultarCsv(empresas, &contas);
    for (const TContaSaldoCarregada &c : std::as_const(contas)) {
        const QString razao = RazaoSocial(empresas, c.Chave);
        Saida() << C::FormatarInscricao(c.Chave.TipoInscricao, c.Chave.Inscricao) << '\t' << razao << '\t'
                << LinhaConta(c) << '\n';
    }
    Saida() << "Contas: " << contas.size() << '\n';
    return 0;
}

// ------------------------------------------------------------------------------ excluir

void InformarExclusao(const TExclusaoSaldo &exclusao)
{
    TTipoDialogo tipo = TTipoDialogo::Informacao;
    Saida() << U::TextoMensagem(QStringLiteral("SR") + exclusao.Mensagem, tipo) << '\n';
    Saida() << "Contas excluídas: " << exclusao.ContasExcluidas
            << "\tSaldo restante da empresa: " << U::FormatarMoeda(exclusao.SaldoEmpresa) << '\n';
    for (const TChaveVinculo &v : exclusao.VinculosDesmarcados)
        Saida() << "Retirado do recolhimento: " << U::FormatarPIS(QString::number(v.PIS)) << '\t'
                << Data(v.DataAdmissao) << '\t' << Categoria(v.Categoria) << '\n';
    for (const TChaveVinculo &v : exclusao.AlteracoesExcluidas)
        Saida() << "Alteração cadastral excluída: " << U::FormatarPIS(QString::number(v.PIS)) << '\t'
                << Data(v.DataAdmissao) << '\t' << Categoria(v.Categoria) << '\n';
}

// Without --sim the question the window asks stays unanswered: nothing is deleted.
int SemConfirmacao(const QString &alvo)
{
    Saida() << alvo << '\n';
    return Recusado(QStringLiteral("SR0036"), QStringLiteral("nada foi excluído; repita com --sim para confirmar"));
}

int Excluir(const QStringList &argumentos)
{
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos,
                   {QStringLiteral("--empresa"), QStringLiteral("--pis"), QStringLiteral("--admissao"),
                    QStringLiteral("--categoria"), QStringLiteral("--nolva")},
                   {QStringLiteral("--sim")}, opcoes) ||
        !opcoes.Tem("--empresa")) {
        Erro() << kUsoExcluir;
        return 2;
    }
    const qint64 inscricao = Numero(opcoes.Valor("--empresa"), 14);
    const bool umaConta =
        opcoes.Tem("--pis") || opcoes.Tem("--admissao") || opcoes.Tem("--categoria") || opcoes.Tem("--nolva");
    const qint64 pis = umaConta ? Numero(opcoes.Valor("--pis"), 11) : 0;
    const TDateTime admissao = umaConta ? U::TextoParaData(opcoes.Valor("--admissao"), false) : DataVazia;
    bool categoriaOk = !umaConta;
    const int categoria = umaConta ? opcoes.Valor("--categoria").toInt(&categoriaOk) : 0;
    bool nolvaOk = !opcoes.Tem("--nolva");
    const qint64 nolva = opcoes.Tem("--nolva") ? opcoes.Valor("--nolva").toLongLong(&nolvaOk) : 0;
    if (inscricao < 0 || pis < 0 || !categoriaOk || (umaConta && categoria <= 0) || !nolvaOk ||
        (umaConta && (admissao == DataInvalida || Datas::Vazia(admissao)))) {
        Erro() << kUsoExcluir;
        return 2;
    }
    QList<TEmpresaSaldoCarregado> empresas;
    const TEmpresaSaldoCarregado *empresa = nullptr;
    if (!Empresas(empresas, inscricao, empresa))
        return 1;
    if (!empresa)
        return Recusado(QStringLiteral("SR0092"),
                        QStringLiteral("empresa sem saldo carregado: ") + opcoes.Valor("--empresa"));

    if (!umaConta) {
        if (!opcoes.sim)
            return SemConfirmacao(QStringLiteral("Saldo carregado da empresa ") + Empresa(*empresa) +
                                  QLatin1Char('\t') + C::FormatarSaldo(empresa->Saldo));
        const TExclusaoSaldo exclusao = C::ExcluirEmpresa(empresa->TipoInscricao, empresa->Inscricao);
        if (!exclusao.Ok)
            return Recusado(QStringLiteral("SR") + exclusao.Mensagem);
        InformarExclusao(exclusao);
        return 0;
    }

    const TChaveVinculo chave{empresa->TipoInscricao, empresa->Inscricao, pis, categoria, admissao};
    QList<TContaSaldoCarregada> contas;
    QString mensagem;
    if (!C::ListarContas(chave.TipoInscricao, chave.Inscricao, contas, mensagem))
        return Recusado(QStringLiteral("SR") + mensagem);
    contas.removeIf([&](const TContaSaldoCarregada &c) {
        return !(c.Chave == chave) || (opcoes.Tem("--nolva") && c.NumeroEmpregadoNolva != nolva);
    });
    if (contas.isEmpty())
        return Recusado(QStringLiteral("SR0092"));
    // Several accounts of the bond: the one meant must be named.
    if (contas.size() > 1) {
        Erro() << "O vínculo tem " << contas.size() << " contas; indique uma com --nolva NUMERO:\n";
        for (const TContaSaldoCarregada &c : std::as_const(contas))
            Erro() << "  " << LinhaConta(c) << '\n';
        return 2;
    }
    const TContaSaldoCarregada &conta = contas.first();
    if (!opcoes.sim)
        return SemConfirmacao(QStringLiteral("Saldo carregado da conta ") + LinhaConta(conta));
    const TExclusaoSaldo exclusao = C::ExcluirConta(conta.Chave, conta.NumeroEmpregadoNolva);
    if (!exclusao.Ok)
        return Recusado(QStringLiteral("SR") + exclusao.Mensagem);
    InformarExclusao(exclusao);
    return 0;
}

// ------------------------------------------------------------------------------ relatorio

int Relatorio(const QStringList &argumentos)
{
    TOpcoes opcoes;
    if (!LerOpcoes(argumentos, {QStringLiteral("--empresa"), QStringLiteral("--ordem"), QStringLiteral("--pdf")},
                   {QStringLiteral("--decrescente")}, opcoes) ||
        !opcoes.Tem("--pdf")) {
        Erro() << kUsoRelatorio;
        return 2;
    }
    const qint64 inscricao = opcoes.Tem("--empresa") ? Numero(opcoes.Valor("--empresa"), 14) : 0;
    const QString coluna = Coluna(opcoes.Valor("--ordem"));
    if (inscricao < 0 || coluna.isEmpty() ||
        ((opcoes.Tem("--ordem") || opcoes.decrescente) && !opcoes.Tem("--empresa"))) {
        Erro() << kUsoRelatorio;
        return 2;
    }
    QList<TEmpresaSaldoCarregado> empresas;
    const TEmpresaSaldoCarregado *empresa = nullptr;
    if (!Empresas(empresas, inscricao, empresa))
        return 1;
    if (opcoes.Tem("--empresa") && !empresa)
        return Recusado(QStringLiteral("SR0092"),
                        QStringLiteral("empresa sem saldo carregado: ") + opcoes.Valor("--empresa"));
    const TRelatorio relatorio =
        empresa ? RelatorioSaldoTrabalhadores(empresa->TipoInscricao, empresa->Inscricao, coluna, opcoes.decrescente)
                : RelatorioSaldoEmpresas();
    if (relatorio.QuantidadeLinhas() == 0)
        return Recusado(QStringLiteral("SR0178"));
    const QString arquivo = QFileInfo(opcoes.Valor("--pdf")).absoluteFilePath();
    if (!GravarPdf(relatorio, arquivo)) {
        Erro() << "Não foi possível gravar " << arquivo << '\n';
        return 1;
    }
    Saida() << "Relatório gravado em " << arquivo << " (" << relatorio.QuantidadeLinhas() << " linhas)\n";
    return 0;
}

const TRegistro registroConsultar(
    {QStringLiteral("saldos consultar"),
     QStringLiteral("[--empresa INSCRICAO] [--pis PIS] [--ordem COLUNA] [--decrescente] [--csv]: as empresas com saldo "
                    "rescisório carregado e a soma de cada uma, as contas de uma empresa ou as contas de um PIS"),
     Consultar});
const TRegistro registroExcluir(
    {QStringLiteral("saldos excluir"),
     QStringLiteral("--empresa INSCRICAO [--pis PIS --admissao DD/MM/AAAA --categoria N [--nolva NUMERO]] [--sim]: "
                    "exclui o saldo carregado da empresa (menos o de vínculos fechados ou processados) ou de uma "
                    "conta; sem --sim nada é excluído"),
     Excluir});
const TRegistro registroRelatorio(
    {QStringLiteral("saldos relatorio"),
     QStringLiteral("[--empresa INSCRICAO [--ordem COLUNA] [--decrescente]] --pdf ARQUIVO: grava em PDF o "
                    "relatório de saldo por empresa, ou o dos trabalhadores de uma empresa"),
     Relatorio});
const TRegistroDesenho desenhoRelatorio(QStringLiteral("saldos relatorio"));

} // namespace
} // namespace Comandos
