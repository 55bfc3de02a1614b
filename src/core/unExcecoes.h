#pragma once

#include <QString>
#include <exception>

// Root of the program's exceptions. Each one knows its class name, which the error log records.
class EErro : public std::exception {
public:
    explicit EErro(QString mensagem) : m_mensagem(std::move(mensagem)), m_utf8(m_mensagem.toUtf8()) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &Mensagem() const { return m_mensagem; }
    virtual QString NomeClasse() const { return QStringLiteral("EErro"); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

// Misuse of a business record (navigation without a result, unknown search field).
class ENegocio : public EErro {
public:
    using EErro::EErro;
    QString NomeClasse() const override { return QStringLiteral("ENegocio"); }
};

// An error reported by the database engine; carries the engine's own message.
class EBancoDados : public EErro {
public:
    using EErro::EErro;
    QString NomeClasse() const override { return QStringLiteral("EBancoDados"); }
};
