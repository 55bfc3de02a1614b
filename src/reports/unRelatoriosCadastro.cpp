/*
 * Builds the register reports (employers, workers, pending register changes and balance
 * occurrences) from ListagemCadastro listings. Each report gets a title and landscape page from
 * NovoRelatorio. An empty listing yields only a "Não há ..." group heading and no rows, which
 * RelatorioComDados detects. The three per-worker reports go through AgruparPorEmpresa, which
 * emits an employer heading, its rows and a total row built by a caller lambda. Each report then
 * adds a "Total geral" group whose row is laid out by LinhaTotal, with the same figures repeated
 * in a subtitle.
 */
#include "unRelatoriosCadastro.h"

#include "unCabecalhoRelatorio.h"
#include "unUtilitarios.h"

#include <functional>

using U = TUtilitarios;

namespace
{

QString Data(TDateTime data)
{
    // Empty dates print as blank cells.
    return Datas::Vazia(data) ? QString() : Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

QString Pis(qint64 pis)
{
    return U::FormatarPIS(QString::number(pis));
}

QString Categoria(int categoria)
{
    return QStringLiteral("%1").arg(categoria, 2, 10, QLatin1Char('0'));
}

QString Empresa(int tipo, qint64 inscricao, const QString &razao)
{
    // A listing row whose employer has no company name is labelled as not registered, rather than
    // printed with an empty name.
    const QString nome = razao.isEmpty() ? QStringLiteral("(empresa não cadastrada)") : razao;
    return QStringLiteral("Empresa: ") + U::FormatarInscricao(tipo, inscricao) + QStringLiteral(" - ") + nome;
}

// A row that closes a group or the report: its text in the second column (the name, which wraps),
// the figures where their columns are.
QStringList LinhaTotal(int colunas, const QString &texto, const QList<QPair<int, QString>> &valores)
{
    // The list starts with colunas empty strings. The text goes in column 1 and each (column,
    // value) pair fills its index, which must be below colunas: LinhaTotal(5, "Empresas: 3", {{4,
    // "12"}}) gives "", "Empresas: 3", "", "", "12".
    QStringList celulas(colunas);
    celulas[1] = texto;
    for (const auto &[coluna, valor] : valores)
        celulas[coluna] = valor;
    return celulas;
}

// Rows of a listing grouped by employer (the listing comes ordered by employer). For each employer
// its heading, its rows, then the row of its totals given by `total`.
template <typename T>
void AgruparPorEmpresa(TRelatorio &relatorio, const QList<T> &itens,
                       const std::function<QStringList(const T &)> &celulas,
                       const std::function<QStringList(const QList<const T *> &)> &total)
{
    // Holds pointers into itens, so the list must live until the last total is built. The
    // pointed-to items are what the total lambda sees.
    QList<const T *> doGrupo;
    // Closing an empty group does nothing. So the first heading, which has no group before it,
    // adds no total row.
    const auto fechar = [&] {
        if (!doGrupo.isEmpty())
            relatorio.AdicionarLinha(total(doGrupo));
        doGrupo.clear();
    };
    for (const T &item : itens) {
        // A new group starts whenever the employer key differs from that of the group's first
        // item. An employer whose rows are not contiguous would get a second heading and a second
        // total.
        const bool mesma = !doGrupo.isEmpty() && doGrupo.first()->Chave.TipoInscricao == item.Chave.TipoInscricao &&
                           doGrupo.first()->Chave.Inscricao == item.Chave.Inscricao;
        if (!mesma) {
            fechar();
            relatorio.AdicionarGrupo(Empresa(item.Chave.TipoInscricao, item.Chave.Inscricao, item.RazaoSocial));
        }
        relatorio.AdicionarLinha(celulas(item));
        doGrupo << &item;
    }
    // The last group has no following employer to close it, so it is closed here.
    fechar();
}

// Adds only a heading. The report then holds no rows, which is what RelatorioComDados tests.
void Vazio(TRelatorio &relatorio, const QString &texto)
{
    relatorio.AdicionarGrupo(texto);
}

// Sums one double member, named by a pointer to member, over the grouped items; for example
// &TVinculoListado::SaldoRescisorio.
template <typename T> double Soma(const QList<const T *> &itens, double T::*campo)
{
    double soma = 0;
    for (const T *i : itens)
        soma += i->*campo;
    return soma;
}

QString Endereco(const TEmpresaListada &e)
{
    QStringList partes;
    // Empty street and district parts are skipped, so no doubled " - " separators appear.
    for (const QString &p : {e.Logradouro, e.Bairro})
        if (!p.isEmpty())
            partes << p;
    QString cidade = e.Localidade;
    // The state is appended as "/UF" after the city, or stands alone when there is no city.
    if (!e.UF.isEmpty())
        cidade += (cidade.isEmpty() ? QString() : QStringLiteral("/")) + e.UF;
    if (!cidade.isEmpty())
        partes << cidade;
    // The CEP is zero-padded to 8 digits and split 5-3: 5010000 gives "05010000", then "CEP
    // 05010-000". Zero means no CEP.
    if (e.CEP > 0) {
        const QString cep = QStringLiteral("%1").arg(e.CEP, 8, 10, QLatin1Char('0'));
        partes << QStringLiteral("CEP ") + cep.left(5) + QLatin1Char('-') + cep.mid(5);
    }
    return partes.join(QStringLiteral(" - "));
}

QString Contato(const TEmpresaListada &e)
{
    QString texto = e.Contato;
    // The phone is added only when positive, and the area code only when positive: with no
    // contact, DDD 81 and phone 32221111 give "(81) 32221111".
    if (e.Telefone > 0)
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" - ")) +
                 (e.DDD > 0 ? QStringLiteral("(%1) ").arg(e.DDD) : QString()) + QString::number(e.Telefone);
    return texto;
}

QString Estado(int estado)
{
    // 1, 2 and 3 have their own labels. Every other value, zero included, prints as "Cadastrado".
    switch (estado) {
    case 1:
        return QStringLiteral("Participando");
    case 2:
        return QStringLiteral("Fechado");
    case 3:
        return QStringLiteral("Processado");
    default:
        return QStringLiteral("Cadastrado");
    }
}

} // namespace

bool RelatorioComDados(const TRelatorio &relatorio)
{
    // Empty reports are told apart by rows alone, because their only content is a group heading.
    return relatorio.QuantidadeLinhas() > 0;
}

TRelatorio RelatorioEmpresas()
{
    TRelatorio relatorio = NovoRelatorio(QStringLiteral("Relatório de Empresas Cadastradas"),
                                         QStringLiteral("empresas"), QPageLayout::Landscape);
    relatorio.Colunas = {
        {QStringLiteral("Inscrição"), 15, Qt::AlignLeft, false},
        {QStringLiteral("Razão Social"), 26, Qt::AlignLeft, true},
        {QStringLiteral("Endereço"), 35, Qt::AlignLeft, true},
        {QStringLiteral("Contato / Telefone"), 14, Qt::AlignLeft, true},
        {QStringLiteral("Trabalhadores"), 10, Qt::AlignRight, false},
    };
    // An empty register stops here with only the "none" heading.
    const QList<TEmpresaListada> empresas = ListagemCadastro::Empresas();
    if (empresas.isEmpty()) {
        Vazio(relatorio, QStringLiteral("Não há empresas cadastradas."));
        return relatorio;
    }
    int vinculos = 0;
    for (const TEmpresaListada &e : empresas) {
        relatorio.AdicionarLinha({U::FormatarInscricao(e.TipoInscricao, e.Inscricao), e.RazaoSocial, Endereco(e),
                                  Contato(e), QString::number(e.Vinculos)});
        vinculos += e.Vinculos;
    }
    relatorio.AdicionarGrupo(QStringLiteral("Totais"));
    // The totals row puts the employer count in the name column and the worker sum under
    // "Trabalhadores" (index 4 of 5).
    relatorio.AdicionarLinha(
        LinhaTotal(5, QStringLiteral("Empresas: %1").arg(empresas.size()), {{4, QString::number(vinculos)}}));
    relatorio.Subtitulos << QStringLiteral("Empresas: %1 - Trabalhadores: %2").arg(empresas.size()).arg(vinculos);
    return relatorio;
}

TRelatorio RelatorioTrabalhadores(const QList<TEmpresaSelecionada> &empresas)
{
    TRelatorio relatorio = NovoRelatorio(QStringLiteral("Relatório de Trabalhadores por Empresa"),
                                         QStringLiteral("trabalhadores"), QPageLayout::Landscape);
    relatorio.Colunas = {
        {QStringLiteral("PIS/PASEP"), 12, Qt::AlignLeft, false},
        {QStringLiteral("Nome"), 34, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 10, Qt::AlignHCenter, false},
        {QStringLiteral("Cat."), 5, Qt::AlignHCenter, false},
        {QStringLiteral("Movimentação"), 12, Qt::AlignHCenter, false},
        {QStringLiteral("Situação"), 11, Qt::AlignLeft, false},
        {QStringLiteral("Saldo Rescisório"), 16, Qt::AlignRight, false},
    };
    const QList<TVinculoListado> vinculos = ListagemCadastro::Vinculos(empresas);
    if (vinculos.isEmpty()) {
        Vazio(relatorio, QStringLiteral("Não há trabalhadores cadastrados nas empresas selecionadas."));
        return relatorio;
    }
    // The total lambda runs once per closed group, so after grouping this holds the number of
    // employers.
    int grupos = 0;
    AgruparPorEmpresa<TVinculoListado>(
        relatorio, vinculos,
        [](const TVinculoListado &v) {
            QString movimentacao = v.CodigoMovimentacao;
            // The movement code and date are joined by a space; either may be missing.
            if (!Datas::Vazia(v.DataMovimentacao))
                movimentacao += (movimentacao.isEmpty() ? QString() : QStringLiteral(" ")) + Data(v.DataMovimentacao);
            return QStringList{Pis(v.Chave.PIS),
                               v.Nome,
                               Data(v.Chave.DataAdmissao),
                               Categoria(v.Chave.Categoria),
                               movimentacao,
                               Estado(v.EstadoMovimento),
                               U::FormatarMoeda(v.SaldoRescisorio)};
        },
        [&grupos](const QList<const TVinculoListado *> &grupo) {
            ++grupos;
            // Index 6 of 7 is the balance column. The group's balances are summed through the
            // stored pointers.
            return LinhaTotal(7, QStringLiteral("Total da empresa: %1 trabalhador(es)").arg(grupo.size()),
                              {{6, U::FormatarMoeda(Soma(grupo, &TVinculoListado::SaldoRescisorio))}});
        });
    // The grand total is summed again over the whole listing, rather than from the group totals.
    double total = 0;
    for (const TVinculoListado &v : vinculos)
        total += v.SaldoRescisorio;
    relatorio.AdicionarGrupo(QStringLiteral("Total geral"));
    relatorio.AdicionarLinha(
        LinhaTotal(7, QStringLiteral("Empresas: %1 - Trabalhadores: %2").arg(grupos).arg(vinculos.size()),
                   {{6, U::FormatarMoeda(total)}}));
    relatorio.Subtitulos << QStringLiteral("Empresas: %1 - Trabalhadores: %2 - Saldo rescisório total: %3")
                                .arg(grupos)
                                .arg(vinculos.size())
                                .arg(U::FormatarMoeda(total));
    return relatorio;
}

TRelatorio RelatorioAlteracoesCadastrais()
{
    TRelatorio relatorio = NovoRelatorio(QStringLiteral("Relatório de Alterações Cadastrais"),
                                         QStringLiteral("alteracoes_cadastrais"), QPageLayout::Landscape);
    relatorio.Colunas = {
        {QStringLiteral("PIS/PASEP"), 12, Qt::AlignLeft, false},
        {QStringLiteral("Nome no Cadastro"), 28, Qt::AlignLeft, true},
        {QStringLiteral("Nome na Conta NOLVA"), 28, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 10, Qt::AlignHCenter, false},
        {QStringLiteral("Cat."), 5, Qt::AlignHCenter, false},
        {QStringLiteral("Conta NOLVA"), 10, Qt::AlignRight, false},
        {QStringLiteral("Situação"), 10, Qt::AlignLeft, false},
    };
    const QList<TAlteracaoListada> alteracoes = ListagemCadastro::Alteracoes();
    if (alteracoes.isEmpty()) {
        Vazio(relatorio, QStringLiteral("Não há alterações cadastrais."));
        return relatorio;
    }
    // Counts the unconfirmed changes. It is shared by each employer's total row and by the grand
    // total.
    const auto pendentes = [](const QList<const TAlteracaoListada *> &itens) {
        return std::count_if(itens.cbegin(), itens.cend(), [](const TAlteracaoListada *a) { return !a->Confirmada; });
    };
    AgruparPorEmpresa<TAlteracaoListada>(
        relatorio, alteracoes,
        [](const TAlteracaoListada &a) {
            return QStringList{Pis(a.Chave.PIS),
                               a.NomeCadastro,
                               a.NomeNolva,
                               Data(a.Chave.DataAdmissao),
                               Categoria(a.Chave.Categoria),
                               a.EmpregadoNolva > 0 ? QString::number(a.EmpregadoNolva) : QString(),
                               a.Confirmada ? QStringLiteral("Confirmada") : QStringLiteral("Pendente")};
        },
        [&pendentes](const QList<const TAlteracaoListada *> &grupo) {
            // Change totals carry only text, so the figure columns stay empty.
            return LinhaTotal(7,
                              QStringLiteral("Total da empresa: %1 alteração(ões), %2 pendente(s)")
                                  .arg(grupo.size())
                                  .arg(pendentes(grupo)),
                              {});
        });
    // Pointers to every change are collected so that the same counting lambda can run over the
    // whole list.
    QList<const TAlteracaoListada *> todas;
    for (const TAlteracaoListada &a : alteracoes)
        todas << &a;
    const QString total = QStringLiteral("Alterações: %1 - Pendentes: %2").arg(alteracoes.size()).arg(pendentes(todas));
    relatorio.AdicionarGrupo(QStringLiteral("Total geral"));
    relatorio.AdicionarLinha(LinhaTotal(7, total, {}));
    relatorio.Subtitulos << total;
    return relatorio;
}

TRelatorio RelatorioOcorrenciasSaldo()
{
    TRelatorio relatorio = NovoRelatorio(QStringLiteral("Relatório de Ocorrências do Arquivo de Saldo Rescisório"),
                                         QStringLiteral("ocorrencias_saldo"), QPageLayout::Landscape);
    relatorio.Colunas = {
        {QStringLiteral("PIS/PASEP"), 12, Qt::AlignLeft, false},
        {QStringLiteral("Nome"), 24, Qt::AlignLeft, true},
        {QStringLiteral("Admissão"), 9, Qt::AlignHCenter, false},
        {QStringLiteral("Cat."), 5, Qt::AlignHCenter, false},
        {QStringLiteral("Conta NOLVA"), 9, Qt::AlignRight, false},
        {QStringLiteral("Ocorrência"), 29, Qt::AlignLeft, true},
        {QStringLiteral("Arquivo de"), 9, Qt::AlignHCenter, false},
        {QStringLiteral("Saldo"), 12, Qt::AlignRight, false},
    };
    const QList<TOcorrenciaSaldo> ocorrencias = ListagemCadastro::OcorrenciasSaldo();
    if (ocorrencias.isEmpty()) {
        Vazio(relatorio, QStringLiteral("Não há ocorrências nos saldos rescisórios carregados."));
        return relatorio;
    }
    int grupos = 0;
    AgruparPorEmpresa<TOcorrenciaSaldo>(
        relatorio, ocorrencias,
        [](const TOcorrenciaSaldo &o) {
            return QStringList{Pis(o.Chave.PIS),
                               o.Nome,
                               Data(o.Chave.DataAdmissao),
                               Categoria(o.Chave.Categoria),
                               o.EmpregadoNolva > 0 ? QString::number(o.EmpregadoNolva) : QString(),
                               ListagemCadastro::TextoOcorrencia(o),
                               Data(o.DataArquivo),
                               U::FormatarMoeda(o.Saldo)};
        },
        [&grupos](const QList<const TOcorrenciaSaldo *> &grupo) {
            // The group counter works as in RelatorioTrabalhadores. Index 7 of 8 is the balance
            // column.
            ++grupos;
            return LinhaTotal(8, QStringLiteral("Total da empresa: %1 ocorrência(s)").arg(grupo.size()),
                              {{7, U::FormatarMoeda(Soma(grupo, &TOcorrenciaSaldo::Saldo))}});
        });
    double total = 0;
    for (const TOcorrenciaSaldo &o : ocorrencias)
        total += o.Saldo;
    const QString texto = QStringLiteral("Empresas: %1 - Ocorrências: %2").arg(grupos).arg(ocorrencias.size());
    relatorio.AdicionarGrupo(QStringLiteral("Total geral"));
    relatorio.AdicionarLinha(LinhaTotal(8, texto, {{7, U::FormatarMoeda(total)}}));
    relatorio.Subtitulos << texto + QStringLiteral(" - Saldo total: ") + U::FormatarMoeda(total);
    return relatorio;
}
