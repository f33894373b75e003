<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru">
<context>
    <name>MemoryCheck</name>
    <message numerus="yes">
        <source>до %n серий</source>
        <translation>
            <numerusform>до %n серии</numerusform>
            <numerusform>до %n серий</numerusform>
            <numerusform>до %n серий</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message numerus="yes">
        <source>%n байт</source>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SortTrace</name>
    <message numerus="yes">
        <source>Ход сортировки: %n значений</source>
        <translation>
            <numerusform>Ход сортировки: %n значение</numerusform>
            <numerusform>Ход сортировки: %n значения</numerusform>
            <numerusform>Ход сортировки: %n значений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n серий</source>
        <translation>
            <numerusform>%1: %n серия</numerusform>
            <numerusform>%1: %n серии</numerusform>
            <numerusform>%1: %n серий</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StepNarration</name>
    <message numerus="yes">
        <source>Распределение · %n серий · вызов %1 из %2</source>
        <translation>
            <numerusform>Распределение · %n серия · вызов %1 из %2</numerusform>
            <numerusform>Распределение · %n серии · вызов %1 из %2</numerusform>
            <numerusform>Распределение · %n серий · вызов %1 из %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Фаза %1 из %2 · %n серий · вызов %3 из %4</source>
        <translation>
            <numerusform>Фаза %1 из %2 · %n серия · вызов %3 из %4</numerusform>
            <numerusform>Фаза %1 из %2 · %n серии · вызов %3 из %4</numerusform>
            <numerusform>Фаза %1 из %2 · %n серий · вызов %3 из %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Проход %1 из %2 · %n серий · вызов %3 из %4</source>
        <translation>
            <numerusform>Проход %1 из %2 · %n серия · вызов %3 из %4</numerusform>
            <numerusform>Проход %1 из %2 · %n серии · вызов %3 из %4</numerusform>
            <numerusform>Проход %1 из %2 · %n серий · вызов %3 из %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>блок из %n значений: %1</source>
        <translation>
            <numerusform>блок из %n значения: %1</numerusform>
            <numerusform>блок из %n значений: %1</numerusform>
            <numerusform>блок из %n значений: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Сортировка в памяти: %n значений</source>
        <translation>
            <numerusform>Сортировка в памяти: %n значение</numerusform>
            <numerusform>Сортировка в памяти: %n значения</numerusform>
            <numerusform>Сортировка в памяти: %n значений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n серий и %2 фиктивных · вызов %3 из %4</source>
        <translation>
            <numerusform>%1 · %n серия и %2 фиктивных · вызов %3 из %4</numerusform>
            <numerusform>%1 · %n серии и %2 фиктивных · вызов %3 из %4</numerusform>
            <numerusform>%1 · %n серий и %2 фиктивных · вызов %3 из %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Распределение, %1 · %n серий · вызов %2 из %3</source>
        <translation>
            <numerusform>Распределение, %1 · %n серия · вызов %2 из %3</numerusform>
            <numerusform>Распределение, %1 · %n серии · вызов %2 из %3</numerusform>
            <numerusform>Распределение, %1 · %n серий · вызов %2 из %3</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSortStepWindow</name>
    <message numerus="yes">
        <source>%n вызовов/с</source>
        <translation>
            <numerusform>%n вызов/с</numerusform>
            <numerusform>%n вызова/с</numerusform>
            <numerusform>%n вызовов/с</numerusform>
        </translation>
    </message>
</context>
</TS>
