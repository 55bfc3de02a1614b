#include "unTBackup.h"

#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unInsercaoSql.h"
#include "unTDBUtils.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <future>
#include <limits>
#include <numeric>
#include <thread>

namespace
{

using U = TUtilitarios;

const QString kArquivoInvalido = QStringLiteral("Arquivo de Backup inválido.");
const QString kEstruturaAlterada = QStringLiteral("Estrutura da tabela alterada.");

// Column types of the engine's catalogue that take their values as they are bound.
constexpr int kTipoChar = 14;
constexpr int kTipoVarchar = 37;
constexpr int kTipoBlob = 261;
constexpr int kTipoFloat = 10;
constexpr int kTipoDouble = 27;

struct TColunaBanco {
    QString nome;
    int tipo = 0;
    int escala = 0;
    int bytes = 0;      // the stored length of a value
    bool chave = false; // part of the primary key
};
using TColunasBanco = QVector<TColunaBanco>;

// The columns of every table of the list, with their primary keys, from two queries of the
// catalogue (user tables only).
QHash<QString, TColunasBanco> ColunasDoBanco(const QStringList &tabelas)
{
    QStringList nomes;
    for (const QString &tabela : tabelas)
        nomes << U::SqlTexto(tabela);
    const QString lista = nomes.join(QStringLiteral(", "));
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA, "
                       "F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_SCALE AS ESCALA, F.RDB$FIELD_LENGTH AS BYTES "
                       "FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND RF.RDB$RELATION_NAME IN (") +
        lista + QStringLiteral(") ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"));
    QHash<QString, TColunasBanco> colunas;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        colunas[r->Campo(QStringLiteral("TABELA")).AsString()].push_back(
            {r->Campo(QStringLiteral("COLUNA")).AsString(),
             static_cast<int>(r->Campo(QStringLiteral("TIPO")).AsInteger()),
             static_cast<int>(r->Campo(QStringLiteral("ESCALA")).AsInteger()),
             static_cast<int>(r->Campo(QStringLiteral("BYTES")).AsInteger())});
    const TResultadoPtr chaves = BancoDados()->OpenQuery(
        QStringLiteral("SELECT TRIM(RC.RDB$RELATION_NAME) AS TABELA, TRIM(S.RDB$FIELD_NAME) AS COLUNA "
                       "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                       "RC.RDB$INDEX_NAME WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME IN (") +
        lista + QLatin1Char(')'));
    for (chaves->Primeiro(); !chaves->Fim(); chaves->Proximo())
        for (TColunaBanco &coluna : colunas[chaves->Campo(QStringLiteral("TABELA")).AsString()])
            if (coluna.nome == chaves->Campo(QStringLiteral("COLUNA")).AsString())
                coluna.chave = true;
    return colunas;
}

// ---- writing

QString Citado(const QString &texto)
{
    QString s;
    s.reserve(texto.size() + 2);
    s += QLatin1Char('\'');
    if (texto.contains(QLatin1Char('\''))) {
        QString dobrado = texto;
        s += dobrado.replace(QLatin1Char('\''), QStringLiteral("''"));
    } else {
        s += texto;
    }
    s += QLatin1Char('\'');
    return s;
}

// The shortest text that reads back as the same double, never with an exponent.
void AcrescentarNumero(QString &destino, double x)
{
    char buffer[400];
    const auto [fim, erro] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    if (erro != std::errc())
        throw EErro(QStringLiteral("valor fora da faixa"));
    destino += QLatin1StringView(buffer, fim - buffer);
}

void AcrescentarData(QString &destino, const QDate &data)
{
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "'%04d-%02d-%02d'", data.year(), data.month(), data.day());
    destino += QLatin1StringView(buffer, n);
}

// Appends a value as an SQL literal: NULL, a number, a quoted text, date or timestamp.
void AcrescentarLiteral(QString &destino, const QVariant &valor)
{
    if (valor.isNull()) {
        destino += QLatin1StringView("NULL");
        return;
    }
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        AcrescentarNumero(destino, valor.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::Short:
        destino += QString::number(valor.toInt());
        return;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        destino += QString::number(valor.toLongLong());
        return;
    case QMetaType::QDate:
        AcrescentarData(destino, valor.toDate());
        return;
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        const QTime hora = momento.time();
        char buffer[48];
        const QDate data = momento.date();
        const int n = std::snprintf(buffer, sizeof buffer, "'%04d-%02d-%02d %02d:%02d:%02d.%03d'", data.year(),
                                    data.month(), data.day(), hora.hour(), hora.minute(), hora.second(), hora.msec());
        destino += QLatin1StringView(buffer, n);
        return;
    }
    case QMetaType::QTime:
        destino += QLatin1Char('\'') + valor.toTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('\'');
        return;
    default:
        destino += Citado(valor.toString());
    }
}

QString Literal(const QVariant &valor)
{
    QString texto;
    AcrescentarLiteral(texto, valor);
    return texto;
}

// A row's values as the export writes them: "valor, valor, ...".
void AcrescentarLinha(QString &destino, const QVector<QVariant> &linha)
{
    for (qsizetype i = 0; i < linha.size(); ++i) {
        if (i > 0)
            destino += QLatin1StringView(", ");
        AcrescentarLiteral(destino, linha[i]);
    }
}

// Writes a table's rows as insert lines into the folder's file of that table.
void GravarTabela(const QString &pasta, const QString &tabela, TResultado &r)
{
    const QString inicio = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                           r.Colunas().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
    QString texto;
    for (r.Primeiro(); !r.Fim(); r.Proximo()) {
        texto += inicio;
        AcrescentarLinha(texto, r.Linha());
        texto += QLatin1StringView(");\n");
    }
    QSaveFile arquivo(QDir(pasta).filePath(tabela + QStringLiteral(".txt")));
    const QByteArray bytes = texto.toUtf8();
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw EErro(tabela + QStringLiteral(": ") + arquivo.errorString());
}

// ---- reading

QString LerTexto(const QString &caminho, bool aceitar1252)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(kArquivoInvalido);
    const QByteArray bytes = arquivo.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    if (!aceitar1252)
        throw EErro(kArquivoInvalido);
    // Backups of the older version may be written in Windows-1252.
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? windows(bytes) : QString::fromLatin1(bytes);
}

// Old column names and the names they have now.
const QHash<QString, QString> &ColunasRenomeadas()
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("DT_INCO_AVISO_PRVO"), QStringLiteral("DT_INICIO_AVISO_PRVO")},
        {QStringLiteral("VR_REMUNERACAO_ANTERIOR_RESCISAO"), QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO")},
        {QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RESCISAO"), QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO")},
        {QStringLiteral("CO_TIPO_INSCRICAO_RSPNL_INCONSISTENCIA"), QStringLiteral("NU_TIPO_INSCRICAO_RSPNL_INCNA")},
        {QStringLiteral("CO_INSCRICAO_RSPNL_INCONSISTENCIA"), QStringLiteral("NU_INSCRICAO_RSPNL_INCNA")},
        {QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCONSISTENCIA"), QStringLiteral("NO_RAZAO_SOCIAL_RSPNL_INCNA")},
        {QStringLiteral("CO_TIPO_INSCRICAO_EMPRESA_INCONSISTENCIA"), QStringLiteral("NU_TIPO_INSCRICAO_EMPRESA")},
        {QStringLiteral("CO_INSCRICAO_INCONSISTENCIA"), QStringLiteral("NU_INSCRICAO_EMPRESA")},
        {QStringLiteral("DT_RECOLHIMENTO_INDICE_RESCISORIA"), QStringLiteral("DT_RCLTO_INDICE_RESCISORIA")},
        {QStringLiteral("IN_SIMPLIFICADO_1_OPCAO_ATE_0971"), QStringLiteral("IN_SMPLO_1_OPCAO_ATE_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_2_OPCAO_ATE_0971"), QStringLiteral("IN_SMPLO_2_OPCAO_ATE_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_1_OPCAO_MAIOR_0971"), QStringLiteral("IN_SMPLO_1_OPCAO_MAIOR_0971")},
        {QStringLiteral("IN_SIMPLIFICADO_2_OPCAO_MAIOR_0971"), QStringLiteral("IN_SMPLO_2_OPCAO_MAIOR_0971")},
    };
    return nomes;
}

const QString kTabelaInconsistencias = QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO");
const QString kNumeroInconsistencia = QStringLiteral("NU_INCONSISTENCIA");

// An old date is a day count from 30/12/1899, with the time of day as its fraction.
void ConverterDataAntiga(TValorSql &valor)
{
    if (valor.tipo != TValorSql::Tipo::Numero)
        return;
    bool ok = false;
    const double dias = valor.texto.toDouble(&ok);
    if (!ok)
        throw EErro(kArquivoInvalido);
    const qint64 inteiro = static_cast<qint64>(dias);
    const QDate data = QDate(1899, 12, 30).addDays(inteiro);
    if (valor.texto.size() < 6) {
        valor = {TValorSql::Tipo::Texto, data.toString(QStringLiteral("yyyy-MM-dd"))};
        return;
    }
    const int segundos = static_cast<int>(std::llround((dias - static_cast<double>(inteiro)) * 86400.0));
    const QDateTime momento(data, QTime(0, 0).addSecs(qMin(segundos, 86399)));
    valor = {TValorSql::Tipo::Texto, momento.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
}

// How a column's value is bound: texts, whole numbers, doubles, dates and timestamps as
// themselves; a decimal as text the engine converts exactly (through a double it could lose a
// cent).
constexpr int kTipoSmallint = 7;
constexpr int kTipoInteger = 8;
constexpr int kTipoBigint = 16;
constexpr int kTipoDate = 12;
constexpr int kTipoTimestamp = 35;

bool Real(int tipo)
{
    return tipo == kTipoFloat || tipo == kTipoDouble;
}
bool Inteiro(const TColunaBanco &c)
{
    return c.escala == 0 && (c.tipo == kTipoSmallint || c.tipo == kTipoInteger || c.tipo == kTipoBigint);
}
bool Texto(int tipo)
{
    return tipo == kTipoChar || tipo == kTipoVarchar || tipo == kTipoBlob;
}

QString Parametro(const TColunaBanco &coluna)
{
    if (Texto(coluna.tipo) || Real(coluna.tipo) || Inteiro(coluna) || coluna.tipo == kTipoDate ||
        coluna.tipo == kTipoTimestamp)
        return QStringLiteral("?");
    return QStringLiteral("CAST(? AS VARCHAR(40))");
}

QVariant ValorParametro(const TColunaBanco &coluna, const TValorSql &valor)
{
    const auto nulo = [&](QMetaType tipo) { return QVariant(tipo); };
    const bool nula = valor.tipo == TValorSql::Tipo::Nulo;
    const QString texto = valor.texto.trimmed();
    if (Real(coluna.tipo)) {
        if (nula)
            return nulo(QMetaType::fromType<double>());
        const QByteArray bytes = texto.toLatin1();
        double x = 0;
        const auto [fim, erro] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), x);
        if (erro != std::errc() || fim != bytes.constData() + bytes.size())
            throw EErro(kArquivoInvalido);
        return x;
    }
    if (Inteiro(coluna)) {
        if (nula)
            return nulo(QMetaType::fromType<qlonglong>());
        bool ok = false;
        const qlonglong n = texto.toLongLong(&ok);
        if (!ok)
            throw EErro(kArquivoInvalido);
        return n;
    }
    if (coluna.tipo == kTipoDate) {
        if (nula)
            return nulo(QMetaType::fromType<QDate>());
        const QDate data = QDate::fromString(texto, Qt::ISODate);
        if (!data.isValid())
            throw EErro(kArquivoInvalido);
        return data;
    }
    if (coluna.tipo == kTipoTimestamp) {
        if (nula)
            return nulo(QMetaType::fromType<QDateTime>());
        QString iso = texto;
        iso.replace(QLatin1Char(' '), QLatin1Char('T'));
        const QDateTime momento = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (!momento.isValid())
            throw EErro(kArquivoInvalido);
        return momento;
    }
    if (nula)
        return nulo(QMetaType::fromType<QString>());
    // An empty text is stored empty: the driver would take a null QString for NULL.
    return valor.texto.isNull() ? QVariant(QStringLiteral("")) : QVariant(valor.texto);
}

// A value as the export writes it, to compare a row of the file with the row of the table.
QString Canonico(const TValorSql &valor)
{
    switch (valor.tipo) {
    case TValorSql::Tipo::Nulo:
        return QStringLiteral("NULL");
    case TValorSql::Tipo::Numero:
        return valor.texto;
    case TValorSql::Tipo::Texto:
        break;
    }
    return Citado(valor.texto);
}

struct TTabelaLida {
    QString nome;
    QStringList colunas;
    QVector<QVector<TValorSql>> linhas;
    QStringList textos;        // each row's values as written in the file
    bool numeroGerado = false; // the inconsistency number comes from the generator
};

// The statements that turn a table's rows into the file's rows, and the rows of values for each.
struct TPlanoTabela {
    qint64 linhasArquivo = 0;
    // Inserts go in blocks of many rows: the table, its columns, each column's parameter type
    // and value expression, and the bytes of one row's parameters.
    QString tabela;
    QStringList colunasInsercao, tiposParametro;
    QVector<int> casasDecimais; // of each decimal column's parameter, sent as a whole number of units
    int bytesLinha = 0;
    QString apagarTudo; // when the table has no primary key: delete all, insert all
    QString apagar, atualizar, inserir;
    QVector<QVector<QVariant>> remocoes, atualizacoes, insercoes;
};

void LerTabela(const QString &pasta, bool versaoAntiga, TTabelaLida &tabela)
{
    const QString texto = LerTexto(QDir(pasta).filePath(tabela.nome + QStringLiteral(".txt")), versaoAntiga);
    const auto invalido = [&](const QString &motivo) {
        return EErro(kArquivoInvalido + QStringLiteral(" ") + tabela.nome + QStringLiteral(", ") + motivo);
    };
    if (!versaoAntiga) {
        TLeitorInsercoes leitor(texto);
        TInsercaoSql insercao;
        while (leitor.Proxima(insercao)) {
            if (insercao.tabela != tabela.nome)
                throw invalido(QStringLiteral("inserção em outra tabela: ") + insercao.tabela);
            if (tabela.linhas.isEmpty())
                tabela.colunas = insercao.colunas;
            else if (insercao.colunas != tabela.colunas)
                throw invalido(QStringLiteral("lista de colunas diferente"));
            tabela.linhas.push_back(std::move(insercao.valores));
            tabela.textos.push_back(std::move(insercao.textoValores));
        }
        if (leitor.Falhou())
            throw invalido(leitor.Erro());
        return;
    }
    QStringList linhas = texto.split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.first().trimmed().isEmpty())
        linhas.removeFirst();
    if (linhas.isEmpty())
        throw invalido(QStringLiteral("sem a linha de colunas"));
    for (QString coluna : linhas.takeFirst().split(QLatin1Char(','))) {
        coluna = coluna.trimmed().toUpper();
        tabela.colunas << ColunasRenomeadas().value(coluna, coluna);
    }
    // Inconsistencies are numbered anew from the generator.
    const qsizetype numero = tabela.nome == kTabelaInconsistencias ? tabela.colunas.indexOf(kNumeroInconsistencia) : -1;
    tabela.numeroGerado = tabela.nome == kTabelaInconsistencias;
    if (numero >= 0)
        tabela.colunas.removeAt(numero);
    for (int n = 0; n < linhas.size(); ++n) {
        if (linhas[n].trimmed().isEmpty())
            continue;
        QVector<TValorSql> valores;
        QString erro;
        if (!TLeitorInsercoes::LerValores(linhas[n], valores, erro))
            throw invalido(QStringLiteral("linha ") + QString::number(n + 2) + QStringLiteral(": ") + erro);
        if (numero >= 0 && numero < valores.size())
            valores.removeAt(numero);
        if (valores.size() != tabela.colunas.size())
            throw invalido(QStringLiteral("linha ") + QString::number(n + 2) +
                           QStringLiteral(": o número de valores difere do número de colunas"));
        for (int c = 0; c < tabela.colunas.size(); ++c)
            if (tabela.colunas[c].contains(QStringLiteral("DT_")))
                ConverterDataAntiga(valores[c]);
        QStringList literais;
        for (const TValorSql &valor : valores)
            literais << Canonico(valor);
        tabela.textos.push_back(literais.join(QLatin1StringView(", ")));
        tabela.linhas.push_back(std::move(valores));
    }
}

// A decimal written as text ("-1234.5") in whole units of its last place (-123450 for two places),
// exactly; more places than the column keeps round half away from zero, as the engine does.
QVariant Unidades(const QVariant &valor, int casas)
{
    if (valor.isNull())
        return QVariant(QMetaType::fromType<qlonglong>());
    const QString texto = valor.toString().trimmed();
    qsizetype i = 0;
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    if (negativo || texto.startsWith(QLatin1Char('+')))
        ++i;
    qlonglong unidades = 0;
    int depois = -1; // places read after the point
    bool digitos = false;
    int arredondar = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('.') && depois < 0) {
            depois = 0;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9')
            throw EErro(kArquivoInvalido);
        digitos = true;
        if (depois >= casas) {
            if (depois == casas)
                arredondar = c.digitValue() >= 5 ? 1 : 0;
            ++depois;
            continue;
        }
        if (unidades > (std::numeric_limits<qlonglong>::max() - 9) / 10)
            throw EErro(kArquivoInvalido);
        unidades = unidades * 10 + c.digitValue();
        if (depois >= 0)
            ++depois;
    }
    if (!digitos)
        throw EErro(kArquivoInvalido);
    for (int resto = qMin(qMax(depois, 0), casas); resto < casas; ++resto)
        unidades *= 10;
    unidades += arredondar;
    return negativo ? -unidades : unidades;
}

// One statement for a block of rows: each row an insert of its own parameters. Far fewer
// executions than one per row; the block stays within the engine's limits on the length of a
// statement and of its parameters.
QString BlocoInsercao(const TPlanoTabela &plano, int linhas)
{
    QStringList declaracoes;
    QString corpo;
    int parametro = 0;
    for (int linha = 0; linha < linhas; ++linha) {
        QStringList valores;
        for (int c = 0; c < plano.tiposParametro.size(); ++c) {
            if (plano.tiposParametro[c].isEmpty()) {
                valores << QStringLiteral("GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1)");
                continue;
            }
            const QString nome = QStringLiteral("P") + QString::number(parametro++);
            declaracoes << nome + QLatin1Char(' ') + plano.tiposParametro[c] + QStringLiteral(" = ?");
            const int casas = plano.casasDecimais[c];
            // Whole units times an exact decimal literal: 123457 * 0.01 is 1234.57, with no rounding.
            valores << (casas > 0 ? QLatin1Char(':') + nome + QStringLiteral(" * 0.") +
                                        QString(casas - 1, QLatin1Char('0')) + QLatin1Char('1')
                                  : QLatin1Char(':') + nome);
        }
        corpo += QStringLiteral("INSERT INTO ") + plano.tabela + QStringLiteral(" (") +
                 plano.colunasInsercao.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                 valores.join(QLatin1Char(',')) + QStringLiteral(");\n");
    }
    return QStringLiteral("EXECUTE BLOCK (") + declaracoes.join(QLatin1Char(',')) + QStringLiteral(") AS BEGIN\n") +
           corpo + QStringLiteral("END");
}

void InserirEmBlocos(TDBUtils &db, const TPlanoTabela &plano)
{
    const int linhasTexto = 40000 / qMax(1, static_cast<int>(BlocoInsercao(plano, 1).size()));
    const int linhasParametros = 48000 / qMax(1, plano.bytesLinha);
    const int porBloco = qBound(1, qMin(linhasTexto, linhasParametros), 200);
    const qsizetype total = plano.insercoes.size();
    const qsizetype inteiros = total / porBloco * porBloco;
    const auto executar = [&](qsizetype inicio, qsizetype fim, int linhas) {
        if (inicio >= fim)
            return;
        QVector<QVector<QVariant>> blocos;
        blocos.reserve((fim - inicio) / linhas);
        for (qsizetype i = inicio; i < fim; i += linhas) {
            QVector<QVariant> parametros;
            for (qsizetype j = i; j < i + linhas; ++j) {
                const QVector<QVariant> &linha = plano.insercoes[j];
                for (qsizetype c = 0; c < linha.size(); ++c)
                    parametros << (plano.casasDecimais[c] > 0 ? Unidades(linha[c], plano.casasDecimais[c]) : linha[c]);
            }
            blocos.push_back(std::move(parametros));
        }
        db.ExecSqlLote(BlocoInsercao(plano, linhas), blocos);
    };
    executar(0, inteiros, porBloco);
    executar(inteiros, total, static_cast<int>(total - inteiros));
}

// The table's rows become the file's: rows of the same primary key that differ are updated, rows
// the file lacks are deleted, the others inserted; a row that is already as the file has it is
// left alone. Rewriting every row of a large register would leave the engine as many old versions
// and index entries to collect. A table without a primary key is emptied and filled.
TPlanoTabela Planejar(const TTabelaLida &tabela, const TColunasBanco &colunas, const QString &selecao,
                      bool &estruturaAlterada)
{
    QStringList doArquivo = tabela.colunas;
    if (tabela.numeroGerado)
        doArquivo << kNumeroInconsistencia;
    QStringList doBanco;
    for (const TColunaBanco &coluna : colunas)
        doBanco << coluna.nome;
    if (colunas.isEmpty() || (!doArquivo.isEmpty() && (doArquivo.size() != doBanco.size() ||
                                                       QSet<QString>(doArquivo.begin(), doArquivo.end()) !=
                                                           QSet<QString>(doBanco.begin(), doBanco.end())))) {
        estruturaAlterada = true;
        throw EErro(kEstruturaAlterada);
    }
    // The file's columns as the table has them.
    QVector<TColunaBanco> deCada;
    QVector<int> chave, naoChave;
    for (const QString &nome : tabela.colunas) {
        deCada << colunas[doBanco.indexOf(nome)];
        (deCada.back().chave ? chave : naoChave) << static_cast<int>(deCada.size() - 1);
    }
    QStringList expressoes;
    for (const TColunaBanco &coluna : deCada)
        expressoes << Parametro(coluna);
    QStringList nomes = tabela.colunas;
    QStringList valores = expressoes;
    if (tabela.numeroGerado) {
        nomes << kNumeroInconsistencia;
        valores << QStringLiteral("GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1)");
    }
    TPlanoTabela plano;
    plano.linhasArquivo = tabela.linhas.size();
    plano.tabela = tabela.nome;
    plano.colunasInsercao = nomes;
    for (const TColunaBanco &coluna : deCada) {
        const bool decimal = Parametro(coluna) != QLatin1String("?");
        plano.tiposParametro << (decimal ? QStringLiteral("BIGINT")
                                         : QStringLiteral("TYPE OF COLUMN ") + tabela.nome + QLatin1Char('.') +
                                               coluna.nome);
        plano.casasDecimais << (decimal ? -coluna.escala : 0);
        plano.bytesLinha += (decimal ? 8 : coluna.bytes) + 8;
    }
    if (tabela.numeroGerado) {
        plano.tiposParametro << QString(); // the generator's value, not a parameter
        plano.casasDecimais << 0;
    }
    plano.inserir = QStringLiteral("INSERT INTO ") + tabela.nome + QStringLiteral(" (") +
                    nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                    valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    const auto parametros = [&](const QVector<TValorSql> &linha, const QVector<int> &indices) {
        QVector<QVariant> lista;
        lista.reserve(indices.size());
        for (const int i : indices)
            lista << ValorParametro(deCada[i], linha[i]);
        return lista;
    };
    QVector<int> todas(deCada.size());
    std::iota(todas.begin(), todas.end(), 0);

    const auto reescrever = [&] {
        plano.apagarTudo = QStringLiteral("DELETE FROM ") + tabela.nome + selecao;
        for (const QVector<TValorSql> &linha : tabela.linhas)
            plano.insercoes << parametros(linha, todas);
        return plano;
    };
    // Older backups number their findings anew: nothing to compare. A file without rows empties
    // its table.
    if (tabela.numeroGerado || tabela.linhas.isEmpty())
        return reescrever();

    // Every row as the export writes it, and its key the same way: "valor, valor".
    const TResultadoPtr atuais =
        BancoDados()->OpenQuery(QStringLiteral("SELECT ") + tabela.colunas.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM ") + tabela.nome + selecao);
    QStringList literais;
    QStringList linhasAtuais;
    QHash<QString, QString> porChave; // key -> row
    porChave.reserve(atuais->Quantidade());
    for (atuais->Primeiro(); !atuais->Fim(); atuais->Proximo()) {
        const QVector<QVariant> &linha = atuais->Linha();
        QString texto;
        AcrescentarLinha(texto, linha);
        if (chave.isEmpty()) {
            linhasAtuais << texto;
            continue;
        }
        literais.clear();
        for (const int i : chave)
            literais << Literal(linha[i]);
        porChave.insert(literais.join(QLatin1StringView(", ")), texto);
    }
    // Without a primary key a row has no identity: the table is left alone when it already holds
    // exactly the file's rows, and rewritten otherwise. A row is compared as the export writes it;
    // a file written otherwise only costs a rewrite.
    if (chave.isEmpty()) {
        QStringList linhasArquivo = tabela.textos;
        std::sort(linhasAtuais.begin(), linhasAtuais.end());
        std::sort(linhasArquivo.begin(), linhasArquivo.end());
        return linhasAtuais == linhasArquivo ? plano : reescrever();
    }

    QStringList atribuicoes, condicao;
    for (const int i : naoChave)
        atribuicoes << tabela.colunas[i] + QStringLiteral(" = ") + expressoes[i];
    for (const int i : chave)
        condicao << tabela.colunas[i] + QStringLiteral(" = ") + expressoes[i];
    plano.atualizar = QStringLiteral("UPDATE ") + tabela.nome + QStringLiteral(" SET ") +
                      atribuicoes.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                      condicao.join(QStringLiteral(" AND "));
    plano.apagar = QStringLiteral("DELETE FROM ") + tabela.nome + QStringLiteral(" WHERE ") +
                   condicao.join(QStringLiteral(" AND "));
    for (qsizetype n = 0; n < tabela.linhas.size(); ++n) {
        const QVector<TValorSql> &linha = tabela.linhas[n];
        literais.clear();
        for (const int i : chave)
            literais << Canonico(linha[i]);
        const auto existente = porChave.constFind(literais.join(QLatin1StringView(", ")));
        if (existente == porChave.constEnd()) {
            plano.insercoes << parametros(linha, todas);
            continue;
        }
        if (*existente != tabela.textos[n])
            plano.atualizacoes << parametros(linha, naoChave + chave);
        porChave.erase(existente);
    }
    // What is left is not in the file: deleted by its key, read back from the export's text.
    for (auto restante = porChave.cbegin(); restante != porChave.cend(); ++restante) {
        QVector<TValorSql> chaveLida;
        QString erro;
        if (!TLeitorInsercoes::LerValores(restante.key(), chaveLida, erro))
            throw EErro(erro);
        QVector<TValorSql> linha(deCada.size());
        for (int k = 0; k < chave.size(); ++k)
            linha[chave[k]] = chaveLida[k];
        plano.remocoes << parametros(linha, chave);
    }
    return plano;
}

// Restored findings keep their numbers: the generator that numbers new ones must start past them.
// A generator is outside transactions, so moving it forward even in a restore that is then
// rolled back only leaves a gap in the numbers.
void AvancarGeradorInconsistencias(TDBUtils &db)
{
    const TResultadoPtr r = db.OpenQuery(
        QStringLiteral("SELECT COALESCE(MAX(NU_INCONSISTENCIA), 0) - GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 0) AS FALTA "
                       "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
    const qint64 falta = r->Campo(QStringLiteral("FALTA")).AsInteger();
    if (falta > 0)
        db.OpenQuery(QStringLiteral("SELECT GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, ") + TUtilitarios::SqlInteiroLongo(falta) +
                     QStringLiteral(") AS NUMERO FROM RDB$DATABASE"));
}

} // namespace

const QStringList &TBackup::TodasTabelas()
{
    static const QStringList tabelas = TabelasVersaoAntiga() + QStringList{QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO"),
                                                                           QStringLiteral("SFGTBG20_EMPRESA_HMLGO"),
                                                                           QStringLiteral("SFGTBG21_EMPREGADO_HMLGO")};
    return tabelas;
}

const QStringList &TBackup::TabelasVersaoAntiga()
{
    static const QStringList tabelas = {
        QStringLiteral("SFGTBG02_EMPRESA"),
        QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"),
        QStringLiteral("SFGTBG03_EMPREGADO"),
        QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
        QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
        QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
        QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
        QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
        QStringLiteral("SFGTBG13_ARQUIVO"),
        QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
        QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"),
        QStringLiteral("SFGTBG15_ENVIO_EMPRESA"),
        QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
        QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"),
        kTabelaInconsistencias,
        QStringLiteral("SFGTBT15_DIA_UTIL"),
        QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA"),
        QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO"),
        QStringLiteral("SFGTBT18_INDICE_PRORATA"),
    };
    return tabelas;
}

TBackup::TBackup() : Tabelas(TodasTabelas()) {}

TBackup::TBackup(const QString &tabela, const QString &selecao) : Tabelas{tabela}, Selecao(selecao) {}

bool TBackup::ExportarTabelas(const QString &pasta)
{
    if (!QDir(pasta).exists())
        throw EErro(QStringLiteral("Diretório não exite."));
    QSaveFile versao(QDir(pasta).filePath(NomeArquivoVersao()));
    const QByteArray linha = (U::VersaoSistema(true) + QLatin1Char('\n')).toUtf8();
    if (!versao.open(QIODevice::WriteOnly) || versao.write(linha) != linha.size() || !versao.commit())
        throw EErro(QStringLiteral("Erro ao criar arquivo de versão"));
    // One transaction for every read: the tables of a backup are of one same moment. Each table
    // is written out on a second thread while this one reads the next.
    TTransacaoPropria instantaneo(*BancoDados());
    std::future<void> gravacao;
    for (const QString &tabela : Tabelas) {
        std::shared_ptr<TResultado> linhas =
            BancoDados()->OpenQuery(QStringLiteral("SELECT * FROM ") + tabela + Selecao);
        if (gravacao.valid())
            gravacao.get();
        gravacao = std::async(std::launch::async,
                              [pasta, tabela, linhas = std::move(linhas)] { GravarTabela(pasta, tabela, *linhas); });
    }
    if (gravacao.valid())
        gravacao.get();
    instantaneo.Confirmar();
    return true;
}

bool TBackup::LerVersao(const QString &pasta, int modo)
{
    QFile arquivo(QDir(pasta).filePath(NomeArquivoVersao()));
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    QString linha = QString::fromUtf8(arquivo.readLine(4096));
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
        linha.chop(1);
    Versao = linha.left(5);
    if (modo == 1)
        return Versao == QStringLiteral("1.3.3");
    // The same version, to the date of its build.
    const QString atual = U::VersaoSistema(true);
    return Versao == atual.left(5) && linha == atual;
}

void TBackup::ApagarArquivos(const QString &pasta) const
{
    const QDir dir(pasta);
    QFile::remove(dir.filePath(NomeArquivoVersao()));
    for (const QString &tabela : TodasTabelas())
        QFile::remove(dir.filePath(tabela + QStringLiteral(".txt")));
}

bool TBackup::ImportarTabelas(const QString &pasta)
{
    return Importar(pasta, false);
}

bool TBackup::ImportarVersaoAntiga(const QString &pasta)
{
    return Importar(pasta, true);
}

bool TBackup::Importar(const QString &pasta, bool versaoAntiga)
{
    Erro.clear();
    EstruturaAlterada = false;
    Inconsistente = false;
    try {
        if (!QDir(pasta).exists())
            throw EErro(QStringLiteral("Diretório não exite."));
        for (const QString &tabela : Tabelas)
            if (!QFile::exists(QDir(pasta).filePath(tabela + QStringLiteral(".txt"))))
                throw EErro(kArquivoInvalido);
        // The files are read on a second thread, table by table, while this one compares each
        // table read with the rows the database holds. Nothing is written before every file has
        // been read and checked.
        std::vector<std::promise<TTabelaLida>> lidas(static_cast<size_t>(Tabelas.size()));
        std::vector<std::future<TTabelaLida>> prontas;
        for (std::promise<TTabelaLida> &lida : lidas)
            prontas.push_back(lida.get_future());
        std::atomic_bool desistir = false;
        std::jthread leitor([&, tabelas = Tabelas] {
            for (size_t i = 0; i < lidas.size(); ++i) {
                try {
                    if (desistir)
                        throw EErro(kArquivoInvalido);
                    TTabelaLida tabela;
                    tabela.nome = tabelas[static_cast<qsizetype>(i)];
                    LerTabela(pasta, versaoAntiga, tabela);
                    lidas[i].set_value(std::move(tabela));
                } catch (...) {
                    lidas[i].set_exception(std::current_exception());
                }
            }
        });
        const auto parar = qScopeGuard([&] { desistir = true; });

        const QHash<QString, TColunasBanco> banco = ColunasDoBanco(Tabelas);
        TDBUtils &db = *BancoDados();
        TTransacaoPropria transacao(db);
        QVector<TPlanoTabela> planos;
        for (std::future<TTabelaLida> &pronta : prontas) {
            const TTabelaLida tabela = pronta.get();
            planos.push_back(Planejar(tabela, banco.value(tabela.nome), Selecao, EstruturaAlterada));
        }
        for (const TPlanoTabela &plano : planos) {
            if (!plano.apagarTudo.isEmpty())
                db.ExecSql(plano.apagarTudo);
            if (!plano.remocoes.isEmpty())
                db.ExecSqlLote(plano.apagar, plano.remocoes);
            if (!plano.atualizacoes.isEmpty())
                db.ExecSqlLote(plano.atualizar, plano.atualizacoes);
            if (!plano.insercoes.isEmpty())
                InserirEmBlocos(db, plano);
        }
        AvancarGeradorInconsistencias(db);
        const bool parcial = Tabelas.size() == 1 && !Selecao.isEmpty();
        if (parcial) {
            // The file may only bring rows of its selection: a row of another file would land
            // outside what the selection deletes and replaces.
            const qint64 selecionadas =
                db.OpenQuery(QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM ") + Tabelas.first() + Selecao)
                    ->Campo(QStringLiteral("QUANTIDADE"))
                    .AsInteger();
            if (selecionadas != planos.first().linhasArquivo)
                throw EErro(kArquivoInvalido + QStringLiteral(" Há linhas fora da seleção."));
        } else if (ValidarAposRestaurar) {
            ValidarVinculos();
        } else {
            // Loading one file's rows says nothing about the bonds; a whole restore marks them valid.
            db.ExecSql(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'N' "
                                      "WHERE IC_VALIDACAO_VINCULO IS DISTINCT FROM 'N'"));
        }
        transacao.Confirmar();
        return true;
    } catch (const std::exception &erro) {
        Erro = QString::fromUtf8(erro.what());
        return false;
    }
}

void TBackup::ValidarVinculos()
{
    TInconsistencia inconsistencias;
    inconsistencias.TipoArquivo = TInconsistencia::ArquivoRescisorio;
    if (!inconsistencias.ApagarInconsistencias())
        throw EErro(QStringLiteral("não foi possível apagar as inconsistências"));
    TVinculo vinculo;
    TRetValidaCadastro retorno;
    if (vinculo.ListarTodos())
        vinculo.ValidarVinculos(true, nullptr, retorno);
    // What the flags say, not whether each finding could be written.
    Inconsistente = BancoDados()
                        ->OpenQuery(QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                                   "WHERE IC_VALIDACAO_VINCULO = 'S'"))
                        ->Campo(QStringLiteral("QUANTIDADE"))
                        .AsInteger() > 0;
}
