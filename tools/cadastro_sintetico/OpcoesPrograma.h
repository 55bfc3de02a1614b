#pragma once

// The options of a benchmark program: flags, texts and positive numbers, each by its name.

#include <QHash>
#include <QString>

struct TOpcoesPrograma {
    QHash<QString, bool *> chaves;    // "--perfil": set when given
    QHash<QString, QString *> textos; // "--preparar PASTA"
    QHash<QString, int *> numeros;    // "--vinculos N", N above 0

    // False on an unknown option, a missing value or a number that is not positive.
    bool Ler(int argc, char **argv) const
    {
        for (int i = 1; i < argc; ++i) {
            const QString nome = QString::fromLocal8Bit(argv[i]);
            if (bool *chave = chaves.value(nome)) {
                *chave = true;
                continue;
            }
            if (i + 1 >= argc)
                return false;
            const QString valor = QString::fromLocal8Bit(argv[++i]);
            if (QString *texto = textos.value(nome)) {
                *texto = valor;
                continue;
            }
            int *numero = numeros.value(nome);
            bool ok = false;
            if (numero)
                *numero = valor.toInt(&ok);
            if (!numero || !ok || *numero < 1)
                return false;
        }
        return true;
    }
};
